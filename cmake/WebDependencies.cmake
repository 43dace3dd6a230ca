# The libraries of the web build: static libraries in QUILLMERE_WEB_DEPS, the
# prefix that scripts/web/build-deps.sh fills from Debian's source packages.
# They get the names the desktop build's pkg-config targets have, so the
# targets link the same way on both.
set(QUILLMERE_WEB_DEPS "" CACHE PATH "Prefix of the libraries built for the web")
if(NOT EXISTS "${QUILLMERE_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "QUILLMERE_WEB_DEPS must name the prefix made by scripts/web/build-deps.sh")
endif()

find_package(Threads REQUIRED)

# quillmere_web_library(<name> <library files>... [INCLUDES <dirs>...])
function(quillmere_web_library name)
  cmake_parse_arguments(ARG "" "" "INCLUDES" ${ARGN})
  set(files)
  foreach(library ${ARG_UNPARSED_ARGUMENTS})
    list(APPEND files ${QUILLMERE_WEB_DEPS}/lib/lib${library}.a)
  endforeach()
  set(includes ${QUILLMERE_WEB_DEPS}/include)
  foreach(dir ${ARG_INCLUDES})
    list(APPEND includes ${QUILLMERE_WEB_DEPS}/include/${dir})
  endforeach()
  add_library(PkgConfig::${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(PkgConfig::${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${includes}"
    INTERFACE_LINK_LIBRARIES "${files}")
endfunction()

quillmere_web_library(SDL2 SDL2 INCLUDES SDL2)
quillmere_web_library(SDL2_IMAGE SDL2_image png16 z INCLUDES SDL2)
quillmere_web_library(SDL2_TTF SDL2_ttf freetype z INCLUDES SDL2 freetype2)
quillmere_web_library(SDL2_MIXER SDL2_mixer INCLUDES SDL2)
quillmere_web_library(UNIBREAK unibreak)
quillmere_web_library(SQLITE3 sqlite3)
quillmere_web_library(PUGIXML pugixml)
quillmere_web_library(ZLIB z)
set(RAPIDJSON_INCLUDE_DIR ${QUILLMERE_WEB_DEPS}/include)

# Exceptions are caught (a thread that cannot start falls back to inline work).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
