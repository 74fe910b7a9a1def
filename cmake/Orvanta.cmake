# Shared settings for every library, program and test of the project.

# One precompiled header for the whole tree: Qt's headers dominate compile time.
add_library(orvanta_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(orvanta_pch PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql Qt6::PrintSupport)
target_precompile_headers(orvanta_pch PUBLIC
  <QtCore/QtCore>
  <QtGui/QtGui>
  <QtWidgets/QtWidgets>
  <QtSql/QtSql>
  <vector> <string> <memory> <functional> <optional> <map>)
target_compile_options(orvanta_pch PRIVATE -Wall -Wextra -Werror)
set_target_properties(orvanta_pch PROPERTIES AUTOMOC OFF)

function(orvanta_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# orvanta_library(name SOURCES ... LIBS ...): one static library per source folder.
function(orvanta_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC orvanta_pch ${ARG_LIBS})
  target_precompile_headers(${name} REUSE_FROM orvanta_pch)
  orvanta_warnings(${name})
endfunction()

# orvanta_test(name SOURCES ... LIBS ... [DATABASE] [MULTI]): a QtTest executable.
# MULTI: several test classes registered with ORV_TEST_CLASS share one main().
# DATABASE tests are registered twice, once for each engine; the PostgreSQL
# run skips itself unless ORVANTA_TEST_PG names a server.
function(orvanta_test name)
  cmake_parse_arguments(ARG "DATABASE;MULTI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_MULTI)
    target_link_libraries(${name} PRIVATE orvanta_testmain)
  endif()
  target_link_libraries(${name} PRIVATE orvanta_pch Qt6::Test orvanta_testsupport ${ARG_LIBS})
  target_precompile_headers(${name} REUSE_FROM orvanta_pch)
  orvanta_warnings(${name})
  if(ARG_DATABASE)
    add_test(NAME ${name}_sqlite COMMAND ${name})
    set_tests_properties(${name}_sqlite PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ORVANTA_TEST_ENGINE=sqlite")
    add_test(NAME ${name}_postgres COMMAND ${name})
    set_tests_properties(${name}_postgres PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ORVANTA_TEST_ENGINE=postgres"
      SKIP_REGULAR_EXPRESSION "SKIP   : .*No PostgreSQL server")
  else()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()
