# Every dependency comes from Debian's packages (scripts/setup installs them).
find_package(PkgConfig REQUIRED)
find_package(glm REQUIRED)
find_package(yaml-cpp REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CLI11 REQUIRED)
find_package(fmt REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)

find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(part Recast Detour DetourCrowd DetourTileCache)
  find_library(RECAST_${part}_LIBRARY ${part} REQUIRED)
  add_library(recast::${part} UNKNOWN IMPORTED)
  set_target_properties(recast::${part} PROPERTIES
    IMPORTED_LOCATION "${RECAST_${part}_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${RECAST_INCLUDE_DIR}")
endforeach()

if(ISLET_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(ISLET_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# The window of `islet play`.
find_package(SDL2 REQUIRED CONFIG)
# The window's GL types come from the ES 3.0 header (libgles-dev); its functions through SDL.
find_path(GLES3_INCLUDE_DIR GLES3/gl3.h REQUIRED)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
