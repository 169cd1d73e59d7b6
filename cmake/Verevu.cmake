# Helpers shared by every layer's CMakeLists.

# verevu_add_library(<name> SOURCES ... [QT] [DEPS ...])
# A static library of one source layer; every layer includes from src/.
function(verevu_add_library name)
  cmake_parse_arguments(L "QT" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${L_SOURCES})
  # The layers above the platform call each other through the application
  # object, so their libraries form a cycle; the linker sees the group of
  # them often enough to resolve every reference.
  set_target_properties(${name} PROPERTIES LINK_INTERFACE_MULTIPLICITY 4)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${VEREVU_GENERATED_DIR})
  if(L_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets)
  endif()
  if(L_DEPS)
    target_link_libraries(${name} PUBLIC ${L_DEPS})
  endif()
endfunction()

# verevu_link_sanitizer_options(<target>)
# In the sanitizer build, links the runtime's options into an executable.
function(verevu_link_sanitizer_options target)
  if(VEREVU_SANITIZE)
    target_link_libraries(${target} PRIVATE verevu_sanitizer_options)
  endif()
endfunction()

# Every test process sets up its own environment (offscreen Qt, silent
# sound, no dialogs waiting for a user, the build's resources, a fixed time
# zone and locale) in tests/support, so running a test binary by hand behaves
# as under CTest.

# verevu_add_test(<name> SOURCES ... [QT] [LIBS ...] [ENVIRONMENT ...] [NAME_PREFIX <prefix>])
# One GoogleTest executable; every test case runs as its own CTest test.
# QT tests get a QApplication and their own temporary XDG_DATA_HOME.
# An executable built from the sources of another one (the same tests in
# another environment) gives its tests a NAME_PREFIX: CTest names must be
# unique, or the properties of one copy (its environment) apply to both.
function(verevu_add_test name)
  cmake_parse_arguments(T "QT" "NAME_PREFIX" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(T_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE verevu_test_qt_main)
  else()
    target_link_libraries(${name} PRIVATE verevu_test_main)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  verevu_link_sanitizer_options(${name})
  if(T_ENVIRONMENT)
    list(LENGTH T_ENVIRONMENT count)
    if(count GREATER 1)
      message(FATAL_ERROR "verevu_add_test: give at most one ENVIRONMENT entry (${name})")
    endif()
    set(properties ENVIRONMENT "${T_ENVIRONMENT}")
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
