# The program's layers, lowest first: each one a static library that links only the layer below
# it and compiles against an include tree that holds only itself and the layers below. An
# include of a higher layer's header therefore does not build ("No such file or directory").
#
# The platform layer's library, quarnel_platform, holds the interface every backend implements
# (the top of src/platform/). Each backend (a folder below it) is a library of its own on top of
# it, quarnel_platform_<backend> (quarnel_platform_backend()): no layer links one, the program
# links the GTK backend and the unit tests the headless one.
set(QUARNEL_LAYERS base platform definition bridge commands shell app)
set(QUARNEL_PLATFORM_BACKENDS gtk headless)

# quarnel_layers(<sources excluded from the app layer, as a regex>)
function(quarnel_layers app_exclude)
  set(visible "")
  set(below "")
  foreach(layer IN LISTS QUARNEL_LAYERS)
    list(APPEND visible ${layer})
    set(tree ${CMAKE_BINARY_DIR}/layers/${layer})
    file(MAKE_DIRECTORY ${tree})
    foreach(shown IN LISTS visible)
      file(REMOVE ${tree}/${shown})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${shown} ${tree}/${shown} SYMBOLIC)
    endforeach()

    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${layer}/*.cpp)
    if(layer STREQUAL "app")
      list(FILTER sources EXCLUDE REGEX "${app_exclude}")
    elseif(layer STREQUAL "platform")
      list(FILTER sources EXCLUDE REGEX "/src/platform/[^/]+/")
    endif()
    add_library(quarnel_${layer} STATIC ${sources})
    target_include_directories(quarnel_${layer} PUBLIC ${tree})
    target_compile_options(quarnel_${layer} PRIVATE -Wall -Wextra -Wno-unused-parameter)
    if(below)
      target_link_libraries(quarnel_${layer} PUBLIC quarnel_${below})
    endif()
    set(below ${layer})
  endforeach()
endfunction()

# quarnel_platform_backend(<name>): the library quarnel_platform_<name> of src/platform/<name>/,
# on top of the platform interface and seeing what the platform layer sees (platform/, base/).
function(quarnel_platform_backend name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/${name}/*.cpp)
  add_library(quarnel_platform_${name} STATIC ${sources})
  target_compile_options(quarnel_platform_${name} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  target_link_libraries(quarnel_platform_${name} PUBLIC quarnel_platform)
endfunction()
