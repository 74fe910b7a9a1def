# Shared settings for every library, program and test of the project.
#
# The cost of the build is per compile unit (each loads the precompiled
# header and the Qt headers behind it), not per line, so:
#  - every library and test program is a unity build (batches of
#    ORVANTA_UNITY_BATCH sources), so names at file scope must be unique
#    within a library, anonymous namespace or not;
#  - moc runs only for targets that declare Q_OBJECT (or Q_GADGET);
#  - the precompiled headers hold the Qt headers the code really uses, not the
#    module umbrellas: a core one (QtCore and QtSql) for the libraries without
#    widgets, and a widgets one; the tests' own adds the QtTest and QtWidgets
#    umbrellas every test includes (QtTest's per-folder macros, which no test
#    uses, are undefined so that one header serves every folder);
#  - the default build carries no debug information (see the top CMakeLists).

set(ORVANTA_UNITY_BATCH 16 CACHE STRING "Sources per unity compile unit (0 turns unity builds off)")
set(ORVANTA_TEST_GROUP 0 CACHE STRING "Test classes of a program run by one CTest entry per engine (0: an entry for each class)")

# Static libraries are thin archives: they name their objects instead of
# copying them, which the linker reads in place (writing each archive again
# after every compile was a twentieth of a full build's time).
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_C_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_C_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")

set(_orv_core_headers
  <QString> <QStringList> <QList> <QVector> <QHash> <QMap> <QSet> <QPair> <QVariant> <QVariantList>
  <QDate> <QDateTime> <QElapsedTimer> <QRegularExpression> <QFile> <QFileInfo> <QDir>
  <QObject> <QCoreApplication> <QPointer> <QTimer> <QLocale> <QTextStream>
  <QSqlDatabase> <QSqlQuery> <QSqlRecord> <QSqlError> <QSqlDriver>
  <vector> <string> <memory> <functional> <optional> <map> <algorithm>)
set(_orv_gui_headers ${_orv_core_headers}
  <QApplication> <QWidget> <QDialog> <QLabel> <QLineEdit> <QPushButton> <QComboBox> <QCheckBox> <QRadioButton>
  <QGroupBox> <QVBoxLayout> <QHBoxLayout> <QFormLayout> <QGridLayout> <QBoxLayout> <QDateEdit> <QTabWidget>
  <QTableView> <QTableWidget> <QTreeWidget> <QHeaderView> <QAbstractTableModel> <QPlainTextEdit>
  <QMainWindow> <QMdiArea> <QMdiSubWindow> <QMenuBar> <QMenu> <QAction> <QToolBar> <QKeyEvent>
  <QPainter> <QPrinter>)

add_library(orvanta_pch_core STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(orvanta_pch_core PUBLIC Qt6::Core Qt6::Sql)
target_precompile_headers(orvanta_pch_core PRIVATE ${_orv_core_headers})

add_library(orvanta_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(orvanta_pch PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql Qt6::PrintSupport)
target_precompile_headers(orvanta_pch PRIVATE ${_orv_gui_headers})

# Test programs are compiled without optimisation: their code is thin (the
# libraries they drive keep the release level), and optimising one test unit
# took more than half of its compile time. A header precompiled with
# optimisation does not serve a unit built at -O0, so the tests have their own.
# Parsing the QtTest and QtWidgets umbrellas was a fifth of a test program's
# compile: the tests' header holds them. Qt's test module defines the test's
# source and build folders for QFINDTESTDATA and QTEST_MAIN, a different value
# in each folder, which would make the header unusable from any folder but its
# own; neither is used here (every test program shares TestMain.cpp), so both
# are undefined, in the header's compile and in every test's.
set(ORVANTA_TEST_OPT -O0 -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)
add_library(orvanta_pch_test STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(orvanta_pch_test PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql Qt6::PrintSupport Qt6::Test)
target_precompile_headers(orvanta_pch_test PRIVATE ${_orv_gui_headers} <QtTest> <QtWidgets>)
target_compile_options(orvanta_pch_test PRIVATE ${ORVANTA_TEST_OPT})

foreach(t orvanta_pch_core orvanta_pch orvanta_pch_test)
  target_compile_options(${t} PRIVATE -Wall -Wextra -Werror)
  set_target_properties(${t} PROPERTIES AUTOMOC OFF UNITY_BUILD OFF)
endforeach()

function(orvanta_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# The sources of the current folder: every .cpp and .h in it (headers too, so
# that moc sees every Q_OBJECT class). This is the one way a folder lists its
# sources; a new file needs no CMake edit.
function(orvanta_folder_sources out)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# Unity batches, and moc only where a source declares a meta-object.
function(orvanta_compile_units target)
  get_target_property(sources ${target} SOURCES)
  set(needs_moc OFF)
  foreach(s IN LISTS sources)
    file(STRINGS ${s} hits REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE")
    if(hits)
      set(needs_moc ON)
      break()
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES AUTOMOC ${needs_moc})
  if(ORVANTA_UNITY_BATCH GREATER 0)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ORVANTA_UNITY_BATCH})
    # A unity unit includes the sources, so GCC takes them for headers and
    # warns on every class that holds a type of the file's anonymous namespace.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# orvanta_library(name LIBS ... [CORE] [DATA]): the folder's static library,
# built from all its sources, using the libraries listed (those below it).
# CORE libraries use no widgets and take the smaller precompiled header. DATA
# marks a subsystem's data library, src/<subsystem>/data named
# orvanta_<subsystem with _>_data: its registration function
# orv::data::register_<subsystem with _>() adds its procedures, schema steps,
# demo rows and use places, and is called by the program's main() and the
# test support before any database opens (generated DataLibraries.inc).
function(orvanta_library name)
  cmake_parse_arguments(ARG "CORE;DATA" "" "LIBS" ${ARGN})
  if(ARG_DATA)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
    string(REGEX REPLACE "/data$" "" folder ${folder})
    string(REPLACE "/" "_" id ${folder})
    if(NOT name STREQUAL "orvanta_${id}_data")
      message(FATAL_ERROR "The data library of ${folder} is named orvanta_${id}_data, not ${name}")
    endif()
    set_property(GLOBAL APPEND PROPERTY ORVANTA_DATA_LIBRARIES ${id})
  endif()
  orvanta_folder_sources(sources)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  if(ARG_CORE)
    target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Sql ${ARG_LIBS})
    target_precompile_headers(${name} REUSE_FROM orvanta_pch_core)
  else()
    target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql Qt6::PrintSupport ${ARG_LIBS})
    target_precompile_headers(${name} REUSE_FROM orvanta_pch)
  endif()
  orvanta_warnings(${name})
  orvanta_compile_units(${name})
endfunction()

# Each test class is declared in its .cpp, which ends with #include "tst_x.moc".
# moc runs on that file alone: AUTOMOC would also follow every include of
# every file (and compile an empty stub per program), several seconds a
# program for the same output.
function(orvanta_test_moc target)
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_moc)
  foreach(src IN LISTS ARGN)
    if(NOT src MATCHES "\\.cpp$")
      continue()
    endif()
    file(STRINGS ${src} hits REGEX "Q_OBJECT")
    if(NOT hits)
      continue()
    endif()
    get_filename_component(base ${src} NAME_WE)
    set(out ${dir}/${base}.moc)
    add_custom_command(OUTPUT ${out} COMMAND Qt6::moc ${src} -o ${out} DEPENDS ${src} Qt6::moc
      COMMENT "moc ${base}.cpp" VERBATIM)
    target_sources(${target} PRIVATE ${out})
    set_source_files_properties(${out} PROPERTIES HEADER_FILE_ONLY ON)
  endforeach()
  target_include_directories(${target} PRIVATE ${dir})
endfunction()

# orvanta_test(name LIBS ... [DATABASE]): the folder's QtTest program, built
# from all its sources; each .cpp registers its classes with ORV_TEST_CLASS
# and they share one main(). Each class is a CTest entry of its own
# (program.Class); DATABASE classes are registered twice, once for each
# engine (program.Class_sqlite, program.Class_postgres); the PostgreSQL run
# skips itself unless ORVANTA_TEST_PG names a server.
function(orvanta_test name)
  cmake_parse_arguments(ARG "DATABASE" "" "LIBS" ${ARGN})
  orvanta_folder_sources(sources)
  # A test folder whose first tests are still to come builds nothing.
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE orvanta_testmain)
  target_link_libraries(${name} PRIVATE Qt6::Test orvanta_testsupport ${ARG_LIBS})
  target_precompile_headers(${name} REUSE_FROM orvanta_pch_test)
  target_compile_options(${name} PRIVATE ${ORVANTA_TEST_OPT})
  orvanta_warnings(${name})
  orvanta_compile_units(${name})
  orvanta_test_moc(${name} ${sources})
  # A test program is a leaf: one unit for all of it parses the headers once.
  if(ORVANTA_UNITY_BATCH GREATER 0)
    set_target_properties(${name} PROPERTIES UNITY_BUILD_BATCH_SIZE 0)
  endif()
  # Each test class is its own CTest entry (ORVANTA_TEST_CLASS picks it), so
  # that a parallel run is balanced by classes rather than by programs.
  set(classes)
  foreach(src IN LISTS sources)
    file(STRINGS ${src} lines REGEX "^ORV_TEST_CLASS\\(")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^ORV_TEST_CLASS\\(([A-Za-z0-9_]+)\\).*" "\\1" cls "${line}")
      list(APPEND classes ${cls})
    endforeach()
  endforeach()
  # The program's classes listed in ORVANTA_TESTS_ALONE, for its main(): run
  # whole (no ORVANTA_TEST_CLASS), the program runs each of them in a process
  # of its own, as its CTest entry does.
  get_property(alone GLOBAL PROPERTY ORVANTA_TESTS_ALONE)
  set(own_alone)
  foreach(cls IN LISTS classes)
    if(cls IN_LIST alone)
      list(APPEND own_alone ${cls})
    endif()
  endforeach()
  string(REPLACE ";" "," own_alone "${own_alone}")
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${name}_alone.cpp
       CONTENT "namespace orv::test {\nextern const char* const kClassesAlone;\nconst char* const kClassesAlone = \"${own_alone}\";\n}\n")
  target_sources(${name} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${name}_alone.cpp)
  # With ORVANTA_TEST_GROUP (CI sets it) up to that many classes of the
  # program share one entry, run one after the other by one process: a test
  # process's start (loading Qt, its first connections) cost about a fifth of
  # a second of processor time, a third of what a short class costs. The
  # entry is named after its classes joined by "+", so that ctest -R with a
  # class's name still finds it. A class listed in the global property
  # ORVANTA_TESTS_ALONE keeps an entry of its own.
  if(ORVANTA_TEST_GROUP GREATER 1)
    set(grouped)
    set(group)
    set(count 0)
    foreach(cls IN LISTS classes)
      if(cls IN_LIST alone)
        list(APPEND grouped ${cls})
        continue()
      endif()
      if(group)
        string(APPEND group "+${cls}")
      else()
        set(group ${cls})
      endif()
      math(EXPR count "${count} + 1")
      if(count EQUAL ORVANTA_TEST_GROUP)
        list(APPEND grouped ${group})
        set(group)
        set(count 0)
      endif()
    endforeach()
    if(group)
      list(APPEND grouped ${group})
    endif()
    set(classes ${grouped})
  endif()
  foreach(cls IN LISTS classes)
    string(REPLACE "+" "," only "${cls}")
    string(REGEX MATCHALL "\\+" plus "${cls}")
    list(LENGTH plus weight)
    math(EXPR weight "${weight} + 1")
    math(EXPR pgweight "${weight} * 3")
    if(ARG_DATABASE)
      add_test(NAME ${name}.${cls}_sqlite COMMAND ${name})
      set_tests_properties(${name}.${cls}_sqlite PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ORVANTA_TEST_ENGINE=sqlite;ORVANTA_TEST_CLASS=${only}" COST ${weight})
      add_test(NAME ${name}.${cls}_postgres COMMAND ${name})
      # A class takes about three times as long on PostgreSQL (a database
      # copied on the server for each test): without the times of an earlier
      # run, ctest starts the longer entries first, so that no long one is
      # left to run alone at the end.
      # The test server plans each prepared statement once (PGOPTIONS reaches
      # every connection the test opens): planning a report's statement again
      # for each call was two fifths of the server's work in the month played at
      # random, and a plan changes how fast an answer comes, never the answer.
      set_tests_properties(${name}.${cls}_postgres PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ORVANTA_TEST_ENGINE=postgres;ORVANTA_TEST_CLASS=${only};PGOPTIONS=-c plan_cache_mode=force_generic_plan"
        SKIP_REGULAR_EXPRESSION "SKIP   : .*No PostgreSQL server" COST ${pgweight})
    else()
      add_test(NAME ${name}.${cls} COMMAND ${name})
      set_tests_properties(${name}.${cls} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ORVANTA_TEST_CLASS=${only}")
    endif()
  endforeach()
endfunction()

# orvanta_subsystem(folder): one subsystem of the program (masters/accounts,
# books/journal, ...). Adds the folder, whose CMakeLists makes the library
# orvanta_<folder with _> with orvanta_library, links it into the program and
# lists its registration function orv::subsystems::register_<folder with _>()
# for main() to call at start-up. Call it from src/CMakeLists.txt only, in
# dependency order.
# A subsystem's data library, <folder>/data, is added with it and linked into
# its library.
macro(orvanta_subsystem folder)
  string(REPLACE "/" "_" _orv_id ${folder})
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/data/CMakeLists.txt)
    add_subdirectory(${folder}/data)
    add_subdirectory(${folder})
    target_link_libraries(orvanta_${_orv_id} PUBLIC orvanta_${_orv_id}_data)
  else()
    add_subdirectory(${folder})
  endif()
  list(APPEND ORVANTA_SUBSYSTEMS ${_orv_id})
endmacro()

# The data libraries (orvanta_library DATA), in the order they were added.
function(orvanta_data_libraries out)
  get_property(ids GLOBAL PROPERTY ORVANTA_DATA_LIBRARIES)
  set(libs)
  foreach(id IN LISTS ids)
    list(APPEND libs orvanta_${id}_data)
  endforeach()
  set(${out} ${libs} PARENT_SCOPE)
endfunction()

# Writes the generated lists of subsystems and data libraries main() registers.
function(orvanta_write_subsystem_list)
  set(text "// Generated by CMake from orvanta_subsystem() calls; do not edit.\n")
  foreach(id IN LISTS ORVANTA_SUBSYSTEMS)
    string(APPEND text "ORV_SUBSYSTEM(${id})\n")
  endforeach()
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/generated/Subsystems.inc CONTENT "${text}")
  set(text "// Generated by CMake from the data libraries (orvanta_library DATA); do not edit.\n")
  get_property(ids GLOBAL PROPERTY ORVANTA_DATA_LIBRARIES)
  foreach(id IN LISTS ids)
    string(APPEND text "ORV_DATA_LIBRARY(${id})\n")
  endforeach()
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/generated/DataLibraries.inc CONTENT "${text}")
endfunction()

# orvanta_link_closure(target out): the project's libraries `target` links,
# directly or through others, with `target` itself.
function(orvanta_link_closure target out)
  set(seen)
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue t)
    if(t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(libs ${t} LINK_LIBRARIES)
    if(NOT libs)
      continue()
    endif()
    foreach(l IN LISTS libs)
      if(TARGET ${l} AND l MATCHES "^orvanta_")
        get_target_property(type ${l} TYPE)
        if(type STREQUAL "STATIC_LIBRARY")
          list(APPEND queue ${l})
        endif()
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()
