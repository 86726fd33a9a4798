# Project-wide compiler settings and helpers.

add_compile_options(-Wall -Wextra)
if(PARLAVOX_WERROR)
    add_compile_options(-Werror)
endif()

# float-cast-overflow is not part of GCC's "undefined": a float out of an integer's range
# (a volume of 1e300 from a file) is undefined behaviour too.
if(PARLAVOX_SANITIZE)
    add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined,float-cast-overflow)
    add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

if(PARLAVOX_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "The fuzz targets need clang (CC=clang CXX=clang++)")
    endif()
    add_compile_options(-fsanitize=address,undefined,fuzzer-no-link -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
    add_custom_target(fuzz-targets)
endif()

# parlavox_add_fuzzer(NAME SOURCES... [LIBS libs...])
# A libFuzzer target, placed in <build>/fuzz/ where scripts/fuzz.sh finds it.
# Its seed corpus lives in a folder named fuzz/corpus/NAME beside its sources.
function(parlavox_add_fuzzer name)
    if(NOT PARLAVOX_FUZZ)
        return()
    endif()
    cmake_parse_arguments(FZ "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${FZ_SOURCES} ${FZ_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE ${FZ_LIBS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    add_dependencies(fuzz-targets ${name})
endfunction()
