# Compile options shared by every target built from our own sources.
add_library(quillmere_options INTERFACE)
# The strict set: shadowing, lossy and sign-changing conversions, C casts,
# classes without virtual destructors, hidden overloads, null dereferences
# the optimiser can see, and anything outside ISO C++; then formats that are
# not literals or not checked, floats silently widened to double, overrides
# not marked override, and casts to a stricter alignment; with gcc, an
# if-else chain that tests one condition twice or has two identical
# branches, and && or || that is always true or false.
target_compile_options(quillmere_options INTERFACE
  -Wall -Wextra -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast -Wnon-virtual-dtor
  -Woverloaded-virtual -Wnull-dereference -Wpedantic
  -Wformat=2 -Wdouble-promotion -Wsuggest-override -Wcast-align)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(quillmere_options INTERFACE -Wduplicated-cond -Wduplicated-branches -Wlogical-op)
endif()
if(QUILLMERE_WERROR)
  target_compile_options(quillmere_options INTERFACE -Werror)
  # gcc finds these two in the optimised code, and at -O2/-O3 they misfire in
  # library code inlined into ours: gcc 12 at -O3 (Release) says "potential
  # null pointer dereference" in basic_string.h for a vector<string>::insert
  # (FileUtils::addSearchPath), and -Wrestrict that memcpy "may overlap up to
  # 9223372036854775813 bytes" in char_traits.h for a string's operator+
  # (gcc bug 105651). In gcc's optimised builds they stay warnings, shown
  # but never an error; in a Debug build and with clang they are errors like
  # the rest.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(quillmere_options INTERFACE
      $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-Wno-error=null-dereference -Wno-error=restrict>)
  endif()
endif()
if(QUILLMERE_SANITIZE)
  target_compile_options(quillmere_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(quillmere_options INTERFACE -fsanitize=address,undefined)
endif()

# Backends are chosen by name: a source file that belongs to one backend ends
# in that backend's name, <Seam><Backend>.cpp (HttpTransportCurl.cpp,
# HttpTransportWeb.cpp, WindowSdl.cpp), and the platform being built takes the
# files of its own backends and those of no backend. A file whose name ends
# in one of these words belongs to that backend; the others to none.
#   desktop only: libcurl, dlopen, files on disk, POSIX calls, xdg-open,
#                 fontconfig, std::thread, and the desktop's own views
#   web only:     emscripten and the browser
#   both:         SDL (built for the web as for the desktop)
set(QUILLMERE_DESKTOP_BACKENDS Curl Dlopen Disk Posix Xdg Fontconfig Std Desktop)
set(QUILLMERE_WEB_BACKENDS Web)
set(QUILLMERE_SHARED_BACKENDS Sdl)

# quillmere_sources(<var> <dir>) collects every .cpp below <dir> that belongs
# to the platform being built.
function(quillmere_sources out dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(EMSCRIPTEN)
    set(foreign ${QUILLMERE_DESKTOP_BACKENDS})
  else()
    set(foreign ${QUILLMERE_WEB_BACKENDS})
  endif()
  list(JOIN foreign "|" suffixes)
  list(FILTER found EXCLUDE REGEX "[a-z0-9](${suffixes})\\.cpp$")
  set(${out} ${found} PARENT_SCOPE)
endfunction()
