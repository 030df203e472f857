/* Preloaded into the real program: every thread that the C++ standard
 * library is asked to start fails, as it would under a limit on threads,
 * while those that Qt starts through pthread_create directly still start.
 * The program's own threads are std::threads; Qt's are not. */

#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
#include <string.h>

typedef int (*create_fn)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                   void* argument) {
    static create_fn real;
    Dl_info caller;
    if (dladdr(__builtin_return_address(0), &caller) && caller.dli_fname &&
        strstr(caller.dli_fname, "libstdc++"))
        return EAGAIN;
    if (!real)
        real = (create_fn)dlsym(RTLD_NEXT, "pthread_create");
    return real(thread, attributes, start, argument);
}
