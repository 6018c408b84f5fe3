# The libFuzzer build (QUARNEL_BUILD_FUZZ=ON), clang only. The library gets coverage
# instrumentation and AddressSanitizer with UndefinedBehaviorSanitizer, so that the fuzzers'
# inputs steer into it and any fault there ends the run; undefined behaviour is not recovered
# from, so it counts as a crash. quarnel_fuzz_target() makes one fuzzer with libFuzzer's driver.
#
# The sanitizer script's AddressSanitizer build (QUARNEL_SANITIZE=address,undefined) may build
# the fuzzers too: the flags are the same but for the coverage instrumentation, which the unit
# tests and programs of that tree then carry as well (the sanitizer runtime answers its hooks
# when libFuzzer is not linked), and the library is compiled once for both.
#
# Include after the layer libraries are defined (tests/fuzz does).

if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "QUARNEL_BUILD_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
endif()
set(QUARNEL_FUZZ_SANITIZERS address,undefined)
if(QUARNEL_SANITIZE AND NOT QUARNEL_SANITIZE STREQUAL QUARNEL_FUZZ_SANITIZERS)
  message(FATAL_ERROR "QUARNEL_BUILD_FUZZ brings its own sanitizers (${QUARNEL_FUZZ_SANITIZERS}): "
                      "leave QUARNEL_SANITIZE empty or set it to those")
endif()
set(QUARNEL_FUZZ_COMPILE_FLAGS -fno-sanitize-recover=undefined -fno-omit-frame-pointer)

set(instrumented ${QUARNEL_LAYERS})
foreach(backend IN LISTS QUARNEL_PLATFORM_BACKENDS)
  list(APPEND instrumented platform_${backend})
endforeach()
foreach(layer IN LISTS instrumented)
  target_compile_options(quarnel_${layer} PRIVATE
    -fsanitize=fuzzer-no-link,${QUARNEL_FUZZ_SANITIZERS} ${QUARNEL_FUZZ_COMPILE_FLAGS})
endforeach()
# Whatever links the library (the application itself included) links the sanitizer runtimes.
target_link_options(quarnel_lib INTERFACE -fsanitize=${QUARNEL_FUZZ_SANITIZERS})

# Code shared by several fuzzers: instrumented as the library is, without libFuzzer's main.
function(quarnel_fuzz_library name)
  add_library(${name} STATIC ${ARGN})
  target_compile_options(${name} PRIVATE
    -fsanitize=fuzzer-no-link,${QUARNEL_FUZZ_SANITIZERS} ${QUARNEL_FUZZ_COMPILE_FLAGS})
  target_link_libraries(${name} PUBLIC quarnel_lib quarnel_platform_headless)
endfunction()

# One fuzzer executable from its source file and the libraries it needs.
function(quarnel_fuzz_target name source)
  add_executable(${name} ${source})
  target_compile_options(${name} PRIVATE
    -fsanitize=fuzzer,${QUARNEL_FUZZ_SANITIZERS} ${QUARNEL_FUZZ_COMPILE_FLAGS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,${QUARNEL_FUZZ_SANITIZERS})
  target_link_libraries(${name} PRIVATE quarnel_lib ${ARGN})
endfunction()
