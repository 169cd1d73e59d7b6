# Helpers shared by every layer's CMakeLists.

# verevu_add_library(<name> SOURCES ... [QT] [DEPS ...])
# A static library of one source layer; every layer includes from src/.
function(verevu_add_library name)
  cmake_parse_arguments(L "QT" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${L_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${VEREVU_GENERATED_DIR})
  if(L_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets)
  endif()
  if(L_DEPS)
    target_link_libraries(${name} PUBLIC ${L_DEPS})
  endif()
endfunction()

# Environment of every test: offscreen Qt, silent sound, no dialogs waiting
# for a user, the build's resources, and a fixed time zone and locale.
set(VEREVU_TEST_ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen"
  "SDL_AUDIODRIVER=dummy"
  "QTWEBENGINE_DISABLE_SANDBOX=1"
  "VEREVU_NONINTERACTIVE=1"
  "VEREVU_RESOURCES_DIR=${VEREVU_RESOURCES_DIR}"
  "VEREVU_BUILD_DIR=${CMAKE_BINARY_DIR}"
  "VEREVU_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
  "TZ=UTC"
  "LC_ALL=C.UTF-8"
  "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/lsan.supp:print_suppressions=0"
  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")

# verevu_add_test(<name> SOURCES ... [QT] [LIBS ...] [ENVIRONMENT ...])
# One GoogleTest executable; every test case runs as its own CTest test.
# QT tests get a QApplication and their own temporary XDG_DATA_HOME.
function(verevu_add_test name)
  cmake_parse_arguments(T "QT" "" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(T_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE verevu_test_qt_main)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "${VEREVU_TEST_ENVIRONMENT};${T_ENVIRONMENT}" TIMEOUT 300)
endfunction()
