# Cross-building for arm64 (Debian's aarch64-linux-gnu toolchain, libraries
# from Debian multiarch) on another machine; programs run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
# qemu takes the arm64 loader from this root: "/" where Debian's own arm64 C
# library is installed (multiarch), since the programs then load that one,
# else the cross toolchain's copy. The loader must come from the same build
# as the C library the programs load, or thread creation walks a corrupt
# stack list and never returns.
if(NOT DEFINED VANTREL_QEMU_LD_PREFIX)
  if(EXISTS /usr/lib/aarch64-linux-gnu/libc.so.6)
    set(VANTREL_QEMU_LD_PREFIX /)
  else()
    set(VANTREL_QEMU_LD_PREFIX /usr/aarch64-linux-gnu)
  endif()
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L ${VANTREL_QEMU_LD_PREFIX})
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
