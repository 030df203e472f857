# `cmake --build build --target format` rewrites every C++ source in place.
find_program(CLANG_FORMAT_EXE NAMES clang-format clang-format-14)
if(CLANG_FORMAT_EXE)
  file(GLOB_RECURSE VANTREL_FORMAT_SOURCES CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/calc/*.cpp ${PROJECT_SOURCE_DIR}/calc/*.h
       ${PROJECT_SOURCE_DIR}/numtext/*.cpp ${PROJECT_SOURCE_DIR}/numtext/*.h
       ${PROJECT_SOURCE_DIR}/ui/*.cpp ${PROJECT_SOURCE_DIR}/ui/*.h
       ${PROJECT_SOURCE_DIR}/app/*.cpp ${PROJECT_SOURCE_DIR}/app/*.h
       ${PROJECT_SOURCE_DIR}/tests/*.cpp ${PROJECT_SOURCE_DIR}/tests/*.h
       ${PROJECT_SOURCE_DIR}/bench/*.cpp ${PROJECT_SOURCE_DIR}/fuzz/*.cpp)
  add_custom_target(format COMMAND ${CLANG_FORMAT_EXE} -i ${VANTREL_FORMAT_SOURCES}
                    COMMENT "clang-format" VERBATIM)
endif()
