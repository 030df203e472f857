# `cmake --build build --target format` rewrites every tracked C++ source in
# place; git names them, so no list needs keeping here.
find_program(CLANG_FORMAT_EXE NAMES clang-format clang-format-14)
find_program(GIT_EXE NAMES git)
if(CLANG_FORMAT_EXE AND GIT_EXE)
  add_custom_target(format
    COMMAND sh -c "'${GIT_EXE}' ls-files -z -- '*.cpp' '*.h' | xargs -0 '${CLANG_FORMAT_EXE}' -i"
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "clang-format" VERBATIM)
endif()
