# Helpers shared by every layer's CMakeLists.

# verevu_add_library(<name> SOURCES ... [QT] [DEPS ...])
# A static library of one source layer; every layer includes from src/.
# DEPS are the libraries of the layers below that this one uses: links go
# down the stack only (tools/check-layers checks it).
function(verevu_add_library name)
  cmake_parse_arguments(L "QT" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${L_SOURCES})
  set_property(GLOBAL APPEND PROPERTY VEREVU_LAYER_TARGETS ${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${VEREVU_GENERATED_DIR})
  if(L_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets)
  endif()
  if(L_DEPS)
    target_link_libraries(${name} PUBLIC ${L_DEPS})
  endif()
endfunction()

# verevu_link_sanitizer_options(<target> [WEB_ENGINE])
# In the sanitizer build, links the runtime's options into an executable;
# WEB_ENGINE for one that shows web pages (cmake/SanitizerOptions.cpp says
# what differs).
function(verevu_link_sanitizer_options target)
  cmake_parse_arguments(S "WEB_ENGINE" "" "" ${ARGN})
  if(VEREVU_SANITIZE)
    if(S_WEB_ENGINE)
      target_link_libraries(${target} PRIVATE verevu_sanitizer_options_web_engine)
    else()
      target_link_libraries(${target} PRIVATE verevu_sanitizer_options)
    endif()
  endif()
endfunction()

# Every test process sets up its own environment (offscreen Qt, silent
# sound, no dialogs waiting for a user, the build's resources, a fixed time
# zone and locale) in tests/support, and the ENVIRONMENT entry a test
# executable declares is built into it too, so running a test binary by hand
# behaves as under CTest.

# verevu_add_test(<name> SOURCES ... [QT] [WEB_ENGINE] [LIBS ...] [ENVIRONMENT ...] [NAME_PREFIX <prefix>])
# One GoogleTest executable; every test case runs as its own CTest test.
# QT tests get a QApplication and their own temporary XDG_DATA_HOME.
# An executable built from the sources of another one (the same tests in
# another environment) gives its tests a NAME_PREFIX: CTest names must be
# unique, or the properties of one copy (its environment) apply to both.
function(verevu_add_test name)
  cmake_parse_arguments(T "QT;WEB_ENGINE" "NAME_PREFIX" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_property(GLOBAL APPEND PROPERTY VEREVU_LAYER_TARGETS ${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(T_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE verevu_test_qt_main)
  else()
    target_link_libraries(${name} PRIVATE verevu_test_main)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  if(T_WEB_ENGINE)
    verevu_link_sanitizer_options(${name} WEB_ENGINE)
  else()
    verevu_link_sanitizer_options(${name})
  endif()
  if(T_ENVIRONMENT)
    list(LENGTH T_ENVIRONMENT count)
    if(count GREATER 1)
      message(FATAL_ERROR "verevu_add_test: give at most one ENVIRONMENT entry (${name})")
    endif()
    set(properties ENVIRONMENT "${T_ENVIRONMENT}")
    # The same entry, set by the process itself before anything else runs.
    string(REPLACE "\\" "\\\\" entry "${T_ENVIRONMENT}")
    string(REPLACE "\"" "\\\"" entry "${entry}")
    set(environment_source ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cpp)
    file(CONFIGURE OUTPUT ${environment_source} @ONLY CONTENT
"// Written by the build: the environment CTest gives the tests of ${name}.
#include \"TestEnvironment.h\"

namespace {
[[maybe_unused]] const bool declared = testsupport::declareTestEnvironment(\"${entry}\");
}
")
    target_sources(${name} PRIVATE ${environment_source})
  endif()
  set(prefix "")
  if(T_NAME_PREFIX)
    set(prefix TEST_PREFIX ${T_NAME_PREFIX})
  endif()
  gtest_discover_tests(${name}
    ${prefix}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${properties} TIMEOUT 300)
endfunction()

# verevu_write_layer_links(<file>)
# Once every target exists: writes one line per layer library and test
# executable, "<folder> <target> <linked target>...", the folder relative to
# the sources. tools/check-layers reads it to check that links go down.
function(verevu_write_layer_links file)
  get_property(targets GLOBAL PROPERTY VEREVU_LAYER_TARGETS)
  set(lines "")
  foreach(target IN LISTS targets)
    get_target_property(dir ${target} SOURCE_DIR)
    file(RELATIVE_PATH dir ${PROJECT_SOURCE_DIR} ${dir})
    get_target_property(links ${target} LINK_LIBRARIES)
    if(NOT links)
      set(links "")
    endif()
    list(JOIN links " " links)
    string(APPEND lines "${dir} ${target} ${links}\n")
  endforeach()
  file(WRITE ${file} "${lines}")
endfunction()
