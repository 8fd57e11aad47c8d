# Bounded libFuzzer runs over the readers of outside bytes (sanitizer build only): the decoders of
# stored records and the content reader. The presets build with g++, which has no libFuzzer, so
# clang++ compiles the drivers and the engine's sources once, one object per source so the build runs
# them in parallel, and both fuzzers link the same objects.
find_program(OXY_FUZZ_CXX NAMES clang++-14 clang++)
if(NOT OXY_FUZZ_CXX)
  message(WARNING "clang++ not found: the fuzz tests are not built")
  return()
endif()

# Every engine source, taken whole so that the fuzzers link however the engine grows.
file(GLOB_RECURSE fuzz_sources RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
list(FILTER fuzz_sources EXCLUDE REGEX "(_test|_fuzz|_bench)\\.cpp$")
list(FILTER fuzz_sources EXCLUDE REGEX "(^|/)testing/")
set(fuzz_sanitizers -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
set(fuzz_dir ${CMAKE_CURRENT_BINARY_DIR}/fuzz)
file(MAKE_DIRECTORY ${fuzz_dir})
set(fuzz_includes -I${PROJECT_SOURCE_DIR} -isystem ${RECAST_INCLUDE_DIR}/recastnavigation)
foreach(dir IN LISTS BULLET_INCLUDE_DIRS FREETYPE_INCLUDE_DIRS UUID_INCLUDE_DIRS)
  list(APPEND fuzz_includes -isystem ${dir})
endforeach()
set(fuzz_libs ${BULLET_LINK_LIBRARIES} ${UUID_LINK_LIBRARIES} ${FREETYPE_LINK_LIBRARIES} ${RECAST_LIBRARIES}
    -lsqlite3 -lcrypto -lpugixml -lfmt -pthread)

function(oxy_fuzz_object SRC OUT)
  string(MAKE_C_IDENTIFIER ${SRC} id)
  set(obj ${fuzz_dir}/${id}.o)
  add_custom_command(OUTPUT ${obj}
    COMMAND ${OXY_FUZZ_CXX} -std=c++20 -gline-tables-only -O1 -Wall -Wextra ${fuzz_sanitizers} ${fuzz_includes}
            -DOXYDOME_VERSION="${PROJECT_VERSION}" -MD -MF ${obj}.d -c ${CMAKE_CURRENT_SOURCE_DIR}/${SRC} -o ${obj}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${SRC}
    DEPFILE ${obj}.d
    COMMENT "Building fuzz object ${SRC}"
    VERBATIM)
  set(${OUT} ${obj} PARENT_SCOPE)
endfunction()

set(fuzz_objects)
foreach(src IN LISTS fuzz_sources)
  oxy_fuzz_object(${src} obj)
  list(APPEND fuzz_objects ${obj})
endforeach()

# oxy_fuzzer(<name> <driver source> <what it reads>)
function(oxy_fuzzer NAME DRIVER WHAT)
  oxy_fuzz_object(${DRIVER} driver)
  add_custom_command(OUTPUT ${fuzz_dir}/${NAME}
    COMMAND ${OXY_FUZZ_CXX} ${fuzz_sanitizers} ${driver} ${fuzz_objects} ${fuzz_libs} -o ${fuzz_dir}/${NAME}
    DEPENDS ${driver} ${fuzz_objects}
    COMMENT "Linking the ${WHAT} fuzzer"
    VERBATIM)
  add_custom_target(${NAME} ALL DEPENDS ${fuzz_dir}/${NAME})
endfunction()

oxy_fuzzer(envelope_fuzz serialization/envelope_fuzz.cpp "save decoder")
oxy_fuzzer(content_fuzz content/content_fuzz.cpp "content reader")

# 20 seconds each from the seeds; new inputs go to the build folder, never the sources.
add_test(NAME engine.envelope_fuzz
  COMMAND sh -c "rm -rf corpus && mkdir -p corpus artifacts && exec ./envelope_fuzz -max_total_time=20 -max_len=4096 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=artifacts/ corpus ${CMAKE_CURRENT_SOURCE_DIR}/serialization/fuzz_seeds"
  WORKING_DIRECTORY ${fuzz_dir})
set_tests_properties(engine.envelope_fuzz PROPERTIES LABELS engine TIMEOUT 120)

# The seeds are the game's own content files, as they stand.
add_test(NAME engine.content_fuzz
  COMMAND sh -c "rm -rf content-corpus content-seeds && mkdir -p content-corpus content-seeds artifacts && n=0 && for f in $(find ${PROJECT_SOURCE_DIR}/content -name '*.json' -size -16k); do n=$((n+1)); cp \"$f\" content-seeds/$n.json; done && exec ./content_fuzz -max_total_time=20 -max_len=16384 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=artifacts/content- content-corpus content-seeds"
  WORKING_DIRECTORY ${fuzz_dir})
set_tests_properties(engine.content_fuzz PROPERTIES LABELS engine TIMEOUT 120
  ENVIRONMENT "OXYDOME_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
