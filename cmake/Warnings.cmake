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
# Debug information is most of a debug build's size (about 60 MB in each test
# program); compressed, a debug and an asan tree fit on a small CI disk.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options($<$<CONFIG:Debug>:-gz>)
  add_link_options($<$<CONFIG:Debug>:-gz>)
endif()
if(ISLET_SANITIZE)
  # Sanitized code is compiled at -O1, as the sanitizers advise: three times the speed of -O0
  # for the same reports, so long autoplayed runs fit under them.
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
                      $<$<CONFIG:Debug>:-O1>)
  # g++ 12 at -O1 with the sanitizers reports uninitialised reads inside std::regex and std::function that
  # cannot happen; the debug and release builds still report the warning.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(islet_warnings INTERFACE -Wno-maybe-uninitialized)
  endif()
  add_link_options(-fsanitize=address,undefined)
endif()

# Component types register themselves from static initialisers, so the
# libraries that hold them are always linked whole: as shared libraries (the
# debug and asan trees, where twenty test programs would each carry a copy of
# the engine) or as archives linked with the whole-archive feature (release, and
# every link of them must use the same feature, so use these two names everywhere).
if(ISLET_SHARED_LIBS)
  set(ISLET_LIBRARY_KIND SHARED)
  set(ISLET_ENGINE_WHOLE islet_engine)
  set(ISLET_GAME_WHOLE islet_game)
else()
  set(ISLET_LIBRARY_KIND STATIC)
  set(ISLET_ENGINE_WHOLE "$<LINK_LIBRARY:WHOLE_ARCHIVE,islet_engine>")
  set(ISLET_GAME_WHOLE "$<LINK_LIBRARY:WHOLE_ARCHIVE,islet_game>")
endif()
function(islet_link_libraries target)
  target_link_libraries(${target} PRIVATE ${ISLET_GAME_WHOLE} ${ISLET_ENGINE_WHOLE})
  if(ISLET_SHARED_LIBS)
    # A program that names nothing of the game still needs its registrations.
    target_link_options(${target} PRIVATE -Wl,--no-as-needed)
  endif()
endfunction()
