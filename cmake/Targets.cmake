# Compile options shared by every target built from our own sources.
add_library(quillmere_options INTERFACE)
# The strict set: shadowing, lossy and sign-changing conversions, C casts,
# classes without virtual destructors, hidden overloads, null dereferences
# the optimiser can see, and anything outside ISO C++.
target_compile_options(quillmere_options INTERFACE
  -Wall -Wextra -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast -Wnon-virtual-dtor
  -Woverloaded-virtual -Wnull-dereference -Wpedantic)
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

# Backends are chosen by file: a "...Web.cpp" file is the web's (built with
# emscripten), and these are the desktop's counterparts, left out of a web build.
set(QUILLMERE_DESKTOP_BACKENDS
  engine/platform/HttpTransport.cpp      # libcurl; the web's is HttpTransportWeb.cpp
  engine/platform/CurlLibrary.cpp        # libcurl, loaded by HttpTransport.cpp's worker
  engine/platform/FileUrl.cpp            # file:// addresses, which a browser cannot read
  engine/platform/DurableStorage.cpp     # files on disk; the web's copies them to IndexedDB
  engine/audio/MixerLibrary.cpp          # SDL2_mixer loaded with dlopen; the web's is linked
  engine/audio/AudioThread.cpp           # the audio side's thread; the web's is the caller
  engine/platform/UrlOpener.cpp          # xdg-open; the web's opens a new tab
  engine/platform/ResourcePacks.cpp      # every file is there; the web's downloads packs
  engine/text/FontconfigInstalledFonts.cpp  # the web's fonts ship with the page
  host/HostOverlayView.cpp               # drawn in the frame; the page's are its own elements
)

# quillmere_sources(<var> <dir>) collects every .cpp below <dir> that belongs
# to the platform being built.
function(quillmere_sources out dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(EMSCRIPTEN)
    foreach(backend ${QUILLMERE_DESKTOP_BACKENDS})
      list(REMOVE_ITEM found ${CMAKE_SOURCE_DIR}/${backend})
    endforeach()
  else()
    list(FILTER found EXCLUDE REGEX "Web\\.cpp$")
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
