# A bounded libFuzzer run over the decoders of stored records (sanitizer build only). The presets
# build with g++, which has no libFuzzer, so clang++ compiles the driver and the sources it needs,
# one object per source so the build runs them in parallel.
find_program(OXY_FUZZ_CXX NAMES clang++-14 clang++)
if(NOT OXY_FUZZ_CXX)
  message(WARNING "clang++ not found: the save decoder fuzz test is not built")
  return()
endif()

# The driver, the decoders and the core they stand on (settings JSON, the record registry), taken
# whole so that the fuzzer links however the core grows.
file(GLOB fuzz_sources RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/core/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/routines/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/serialization/*.cpp)
list(FILTER fuzz_sources EXCLUDE REGEX "_test\\.cpp$")
set(fuzz_sanitizers -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
set(fuzz_dir ${CMAKE_CURRENT_BINARY_DIR}/fuzz)
file(MAKE_DIRECTORY ${fuzz_dir})

set(fuzz_objects)
foreach(src IN LISTS fuzz_sources)
  string(MAKE_C_IDENTIFIER ${src} id)
  set(obj ${fuzz_dir}/${id}.o)
  add_custom_command(OUTPUT ${obj}
    COMMAND ${OXY_FUZZ_CXX} -std=c++20 -g -O1 -Wall -Wextra ${fuzz_sanitizers} -I${PROJECT_SOURCE_DIR}
            -MD -MF ${obj}.d -c ${CMAKE_CURRENT_SOURCE_DIR}/${src} -o ${obj}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${src}
    DEPFILE ${obj}.d
    COMMENT "Building fuzz object ${src}"
    VERBATIM)
  list(APPEND fuzz_objects ${obj})
endforeach()

add_custom_command(OUTPUT ${fuzz_dir}/envelope_fuzz
  COMMAND ${OXY_FUZZ_CXX} ${fuzz_sanitizers} ${fuzz_objects} -lcrypto -lpugixml -lfmt -pthread -o ${fuzz_dir}/envelope_fuzz
  DEPENDS ${fuzz_objects}
  COMMENT "Linking the save decoder fuzzer"
  VERBATIM)
add_custom_target(envelope_fuzz ALL DEPENDS ${fuzz_dir}/envelope_fuzz)

# 20 seconds from the committed seeds; new inputs go to the build folder, never the sources.
add_test(NAME engine.envelope_fuzz
  COMMAND sh -c "rm -rf corpus && mkdir -p corpus artifacts && exec ./envelope_fuzz -max_total_time=20 -max_len=4096 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=artifacts/ corpus ${CMAKE_CURRENT_SOURCE_DIR}/serialization/fuzz_seeds"
  WORKING_DIRECTORY ${fuzz_dir})
set_tests_properties(engine.envelope_fuzz PROPERTIES LABELS engine TIMEOUT 120)
