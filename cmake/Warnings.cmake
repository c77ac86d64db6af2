# Strict warnings for our own targets; sanitizers for the asan preset.
add_library(islet_warnings INTERFACE)
target_compile_options(islet_warnings INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
# g++ 12 at -O3 reports a false overlap in std::string's inlined copies
# (-Wrestrict, GCC bug 105329); the release preset would not build.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(islet_warnings INTERFACE -Wno-restrict)
endif()
if(ISLET_WERROR)
  target_compile_options(islet_warnings INTERFACE -Werror)
endif()
if(ISLET_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Component types register themselves from static initialisers, so the
# libraries that hold them are always linked whole (every link of them must
# use the same feature, so use these two names everywhere).
set(ISLET_ENGINE_WHOLE "$<LINK_LIBRARY:WHOLE_ARCHIVE,islet_engine>")
set(ISLET_GAME_WHOLE "$<LINK_LIBRARY:WHOLE_ARCHIVE,islet_game>")
function(islet_link_libraries target)
  target_link_libraries(${target} PRIVATE ${ISLET_GAME_WHOLE} ${ISLET_ENGINE_WHOLE})
endfunction()
