# How tests are declared. Two labels: `unit` for the GoogleTest programs of
# tests/ against the in-memory backend (ctest -L unit, seconds), `e2e` for
# the scripts that run real programs, whole builds among them (the clang,
# web, Windows and package ones, made inside this build tree).

# One test program per folder of tests/: quombel_tests(name dir <links>), each
# of its tests a CTest test of its own, labelled unit.
function(quombel_tests name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(sources)
    add_executable(${name} ${sources})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main)
    gtest_discover_tests(${name} PROPERTIES TIMEOUT 60 LABELS unit DISCOVERY_TIMEOUT 30
                         DISCOVERY_MODE ${QUOMBEL_TEST_DISCOVERY})
  endif()
endfunction()

# What every end-to-end test runs with: the scripts import their harness from
# tests/; Python's compiled files go to this build tree, never the sources;
# the scripts a test calls check their packages and install none
# (scripts/packages.sh), as scripts/test.sh installs them before CTest runs.
set(QUOMBEL_E2E_ENVIRONMENT PYTHONPATH=${PROJECT_SOURCE_DIR}/tests
    PYTHONPYCACHEPREFIX=${PROJECT_BINARY_DIR}/pycache QUOMBEL_NO_INSTALL=1)

# An end-to-end test, labelled e2e:
#   quombel_e2e_test(name TIMEOUT seconds COMMAND ... [ENVIRONMENT ...] [PROPERTIES ...]
#                    [NO_SKIP])
# It is skipped when it exits with 77, as tests/harness/require.sh does where
# a tool it needs is missing; NO_SKIP for one that needs nothing to skip for.
function(quombel_e2e_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "NO_SKIP" "TIMEOUT" "COMMAND;ENVIRONMENT;PROPERTIES")
  add_test(NAME ${name} COMMAND ${arg_COMMAND})
  set(environment ${QUOMBEL_E2E_ENVIRONMENT} ${arg_ENVIRONMENT})
  set_tests_properties(${name} PROPERTIES LABELS e2e TIMEOUT ${arg_TIMEOUT}
                       ENVIRONMENT "${environment}"
                       ${arg_PROPERTIES})
  if(NOT arg_NO_SKIP)
    set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
  endif()
endfunction()
