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
endif()
if(QUILLMERE_SANITIZE)
  target_compile_options(quillmere_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(quillmere_options INTERFACE -fsanitize=address,undefined)
endif()

# quillmere_sources(<var> <dir>) collects every .cpp below <dir>.
function(quillmere_sources out dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(${out} ${found} PARENT_SCOPE)
endfunction()
