# trv_add_test(NAME <target> SOURCES <files...> LIBS <libs...> [LABELS <labels>] [SERIAL])
# One GoogleTest executable; its tests are discovered so ctest runs them in parallel.
# SERIAL runs them alone, for tests whose effects other tests on the machine can see.
# A label `paint-wait` marks tests that wait for a window to be painted; the
# test command gives only those a second run (scripts/test).
# Test names are the case names, never a print of the parameter's bytes.
include(GoogleTest)
function(trv_add_test)
  cmake_parse_arguments(T "SERIAL" "NAME" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  target_compile_definitions(${T_NAME} PRIVATE
    TRV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    TRV_BINARY_DIR="${CMAKE_BINARY_DIR}"
    TRV_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures"
    TRV_DATA_DIR="${CMAKE_SOURCE_DIR}/data"
    TRV_PLUGIN_ROOT="${CMAKE_BINARY_DIR}/plugins")
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set(serial FALSE)
  if(T_SERIAL)
    set(serial TRUE)
  endif()
  list(LENGTH T_LABELS label_count)
  set(props TIMEOUT 300 RUN_SERIAL ${serial})
  if(label_count EQUAL 1)
    list(APPEND props LABELS ${T_LABELS})
  endif()
  # An empty value would drop out of the list and shift the pairs after it.
  if(T_ENV)
    list(APPEND props ENVIRONMENT "${T_ENV}")
  endif()
  # No test meets arthost's document window unless it asks for it.
  list(APPEND props ENVIRONMENT_MODIFICATION "ARTHOST_SCRIPTED=set:1")
  gtest_discover_tests(${T_NAME}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES
    PROPERTIES ${props})
  # The discovered tests' properties are handed on as one flat list, which
  # splits a list of labels: several are set once the tests are known.
  if(label_count GREATER 1)
    set(labels_file ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_labels.cmake)
    file(WRITE ${labels_file}
         "if(${T_NAME}_TESTS)\n  set_tests_properties(\${${T_NAME}_TESTS} PROPERTIES LABELS \"${T_LABELS}\")\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels_file})
  endif()
endfunction()

# trv_add_test_folders(PREFIX <prefix> LIBS <libs...> LABELS <label> [ENV <env>] [DEPENDS <targets...>]
#                      [PAINT_WAIT <folders...>])
# One test program per folder below the current source folder:
# <folder>/*.cpp -> <prefix><folder>. Folders named *_serial run their tests
# alone, for tests whose processes other tests would see. The PAINT_WAIT
# folders' tests wait for their windows to be painted (label paint-wait).
function(trv_add_test_folders)
  cmake_parse_arguments(F "" "PREFIX;LABELS;ENV" "LIBS;DEPENDS;PAINT_WAIT" ${ARGN})
  file(GLOB dirs LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(dir ${dirs})
    if(NOT IS_DIRECTORY ${dir})
      continue()
    endif()
    get_filename_component(sub ${dir} NAME)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
    # A nested folder with its own CMakeLists.txt is a test program of its own.
    file(GLOB_RECURSE nested_lists ${dir}/*/CMakeLists.txt)
    foreach(list ${nested_lists})
      get_filename_component(nested ${list} DIRECTORY)
      list(FILTER srcs EXCLUDE REGEX "^${nested}/")
      add_subdirectory(${nested})
    endforeach()
    if(NOT srcs)
      continue()
    endif()
    set(extra "")
    if(sub MATCHES "_serial$")
      list(APPEND extra SERIAL)
    endif()
    if(F_ENV)
      list(APPEND extra ENV "${F_ENV}")
    endif()
    set(labels ${F_LABELS})
    if(sub IN_LIST F_PAINT_WAIT)
      list(APPEND labels paint-wait)
    endif()
    trv_add_test(NAME ${F_PREFIX}${sub} SOURCES ${srcs} LIBS ${F_LIBS} LABELS ${labels} ${extra})
    target_include_directories(${F_PREFIX}${sub} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    if(F_DEPENDS)
      add_dependencies(${F_PREFIX}${sub} ${F_DEPENDS})
    endif()
  endforeach()
endfunction()
