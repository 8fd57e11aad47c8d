# oxy_folder(<name> [DEPS ...] [LIBS ...] [SYSTEM_INCLUDES ...] [TEST_LIBS ...] [FOLDERS ...])
#
# Builds every .cpp under the current folder (or under each of FOLDERS, relative to it) into the static library <name>, the files under
# testing/ into <name>_testing (shared fixtures), and every *_test.cpp into the GoogleTest binary
# <name>_tests, registered with CTest. DEPS are our own folder libraries; they are linked whole, so
# components that register themselves by name from a file nobody calls are not dropped.
set(OXY_WARNINGS -Wall -Wextra)
# Test code is compiled for build speed: lightly optimised, line tables only. The code under test keeps
# the build's own flags.
set(OXY_TEST_OPTIMIZATION "$<$<CONFIG:RelWithDebInfo>:-O1;-g1>")

function(oxy_folder NAME)
  cmake_parse_arguments(A "" "" "DEPS;LIBS;SYSTEM_INCLUDES;TEST_LIBS;FOLDERS" ${ARGN})
  set(globs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(A_FOLDERS)
    set(globs)
    foreach(f IN LISTS A_FOLDERS)
      list(APPEND globs ${CMAKE_CURRENT_SOURCE_DIR}/${f}/*.cpp)
    endforeach()
  endif()
  file(GLOB_RECURSE all_sources CONFIGURE_DEPENDS ${globs})
  set(lib_sources ${all_sources})
  list(FILTER lib_sources EXCLUDE REGEX "(_test|_fuzz|_bench)\\.cpp$")
  list(FILTER lib_sources EXCLUDE REGEX "/testing/")
  set(test_sources ${all_sources})
  list(FILTER test_sources INCLUDE REGEX "_test\\.cpp$")
  set(testing_sources ${all_sources})
  list(FILTER testing_sources INCLUDE REGEX "/testing/")
  list(FILTER testing_sources EXCLUDE REGEX "_test\\.cpp$")

  add_library(${NAME} STATIC ${lib_sources})
  target_include_directories(${NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  if(A_SYSTEM_INCLUDES)
    target_include_directories(${NAME} SYSTEM PUBLIC ${A_SYSTEM_INCLUDES})
  endif()
  target_link_libraries(${NAME} PUBLIC ${A_LIBS})
  target_link_libraries(${NAME} PUBLIC ${A_DEPS})
  set(closure ${NAME})
  foreach(dep IN LISTS A_DEPS)
    get_property(dep_closure GLOBAL PROPERTY OXY_CLOSURE_${dep})
    list(APPEND closure ${dep_closure})
  endforeach()
  list(REMOVE_DUPLICATES closure)
  set_property(GLOBAL PROPERTY OXY_CLOSURE_${NAME} ${closure})
  target_compile_options(${NAME} PRIVATE ${OXY_WARNINGS})

  if(testing_sources)
    add_library(${NAME}_testing STATIC ${testing_sources})
    target_link_libraries(${NAME}_testing PUBLIC ${NAME} GTest::gtest GTest::gmock)
    foreach(dep IN LISTS A_DEPS)
      if(TARGET ${dep}_testing)
        target_link_libraries(${NAME}_testing PUBLIC ${dep}_testing)
      endif()
    endforeach()
    target_compile_options(${NAME}_testing PRIVATE ${OXY_WARNINGS})
    set(testing_lib ${NAME}_testing)
  endif()

  # Tests see the shared fixtures of every folder they stand on.
  foreach(dep IN LISTS closure)
    if(TARGET ${dep}_testing AND NOT dep STREQUAL NAME)
      list(APPEND testing_lib ${dep}_testing)
    endif()
  endforeach()

  if(test_sources)
    add_executable(${NAME}_tests ${test_sources})
    oxy_link_whole(${NAME}_tests ${NAME})
    target_link_libraries(${NAME}_tests PRIVATE ${testing_lib} ${A_TEST_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_options(${NAME}_tests PRIVATE ${OXY_WARNINGS} ${OXY_TEST_OPTIMIZATION})
    gtest_discover_tests(${NAME}_tests
      DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      PROPERTIES ENVIRONMENT "OXYDOME_SOURCE_DIR=${PROJECT_SOURCE_DIR}" LABELS ${NAME})
  endif()
endfunction()

# Links the folder libraries and everything they stand on into an executable whole, once each.
function(oxy_link_whole TARGET)
  set(libs)
  foreach(lib IN LISTS ARGN)
    get_property(c GLOBAL PROPERTY OXY_CLOSURE_${lib})
    list(APPEND libs ${c})
  endforeach()
  list(REMOVE_DUPLICATES libs)
  set(files)
  foreach(lib IN LISTS libs)
    list(APPEND files "$<TARGET_FILE:${lib}>")
  endforeach()
  target_link_libraries(${TARGET} PRIVATE -Wl,--whole-archive ${files} -Wl,--no-whole-archive ${libs})
endfunction()

include(GoogleTest)
