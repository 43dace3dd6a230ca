# BuildInfo.h: the project's version and the commit of the source tree, made
# at configure time into ${CMAKE_BINARY_DIR}/generated/ (rewritten only when
# they change). A program that prints them links quillmere_build_info and
# includes "BuildInfo.h" (QUILLMERE_VERSION, QUILLMERE_COMMIT, or
# build_info::kVersion and build_info::kCommit).
#
# The commit is `git describe --always --dirty` of the source tree, "unknown"
# when the sources are not a git tree of their own (a tarball, even one
# unpacked inside another repository) or git is missing. The Makefile
# configures before every build, so its builds carry the commit they are
# built from; a build tree used without it says the commit of its last
# configure.
set(QUILLMERE_COMMIT "unknown")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel
                  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                  OUTPUT_VARIABLE quillmere_git_top OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE quillmere_git_failed ERROR_QUIET)
  if(NOT quillmere_git_failed)
    file(REAL_PATH "${quillmere_git_top}" quillmere_git_top)
    file(REAL_PATH "${CMAKE_SOURCE_DIR}" quillmere_source_top)
  endif()
  if(NOT quillmere_git_failed AND quillmere_git_top STREQUAL quillmere_source_top)
    execute_process(COMMAND ${GIT_EXECUTABLE} describe --always --dirty
                    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                    OUTPUT_VARIABLE quillmere_described OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE quillmere_git_failed ERROR_QUIET)
    if(NOT quillmere_git_failed AND quillmere_described MATCHES "^[A-Za-z0-9._+/-]+$")
      set(QUILLMERE_COMMIT "${quillmere_described}")
    endif()
  endif()
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildInfo.h.in ${CMAKE_BINARY_DIR}/generated/BuildInfo.h @ONLY)
add_library(quillmere_build_info INTERFACE)
target_include_directories(quillmere_build_info INTERFACE ${CMAKE_BINARY_DIR}/generated)
