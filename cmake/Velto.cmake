# Shared build rules: every library and test gets its flags, precompiled Qt headers and (in the test
# build) sanitizers from here, so no module sets them on its own.

find_program(VELTO_CCACHE ccache)
if(VELTO_CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER "${VELTO_CCACHE}")
endif()

set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTORCC ON)
set(CMAKE_AUTOUIC ON)

set(VELTO_TEST_DATA_DIR "${PROJECT_SOURCE_DIR}/tests/data")

# Unity build: each library is compiled in batches of its sources, one compiler run per batch, which
# saves parsing the same Qt headers again for every file (the largest cost of a cold build). Names
# local to a file (anonymous namespaces, statics) must therefore be unique within their library; a
# source that cannot share a batch is marked with SKIP_UNITY_BUILD_INCLUSION.
option(VELTO_UNITY_BUILD "Compile each library in batches of sources" ON)
set(VELTO_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per batch of the unity build")

# The test build links some three hundred test programs. Against static module libraries each link
# copies and relocates most of the program again; against shared ones it only records their names. The
# program itself (scripts/run.sh) stays one static executable.
option(VELTO_SHARED_LIBS "Build the module libraries as shared libraries" OFF)
if(VELTO_SHARED_LIBS)
    set(VELTO_LIBRARY_TYPE SHARED)
else()
    set(VELTO_LIBRARY_TYPE STATIC)
endif()

# Qt headers every library may precompile; a module adds its own with PCH.
set(VELTO_BASE_PCH <QObject> <QString> <QStringList> <QByteArray> <QVector> <QList> <QMap> <QHash> <QVariant> <QDebug> <QFile> <QDir> <QUuid>)

# Linking the sanitized test programs is a large part of a cold build. LLVM's linker links one in about
# half the processor time of gold (3 s against 7 s for a program that uses most modules), with one
# thread: the build already runs as many links side by side as there are cores, and more threads per
# link only add processor time. gold where lld is missing.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld;-Wl,--threads=1" VELTO_HAVE_LLD)
if(NOT VELTO_HAVE_LLD)
    check_linker_flag(CXX -fuse-ld=gold VELTO_HAVE_GOLD)
endif()

function(velto_apply_flags target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(VELTO_HAVE_LLD)
        target_link_options(${target} PRIVATE -fuse-ld=lld -Wl,--threads=1)
    elseif(VELTO_HAVE_GOLD)
        target_link_options(${target} PRIVATE -fuse-ld=gold)
    endif()
    if(VELTO_SANITIZE)
        target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=all
                                                 -fno-omit-frame-pointer)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=all)
    endif()
endfunction()

# velto_add_library(<module> [DEPS targets...] [PCH headers...] [EXCLUDE folders...])
# Builds the library velto_<module> (static unless VELTO_SHARED_LIBS) from every source below the
# current folder, except those of the EXCLUDE folders (relative to it), which hold programs of their own.
function(velto_add_library module)
    cmake_parse_arguments(ARG "" "" "DEPS;PCH;EXCLUDE" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
         "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h"
         "${CMAKE_CURRENT_SOURCE_DIR}/*.qrc" "${CMAKE_CURRENT_SOURCE_DIR}/*.ui")
    foreach(folder IN LISTS ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${folder}/")
    endforeach()
    set(target velto_${module})
    add_library(${target} ${VELTO_LIBRARY_TYPE} ${sources})
    # A header added to the folder is found by the glob, but automoc in an existing build folder
    # would not look at it again (its outputs depend only on the headers it saw before): when the
    # list of sources changes, drop automoc's timestamp so that it runs anew.
    set(source_list "${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt")
    set(previous_sources "")
    if(EXISTS "${source_list}")
        file(READ "${source_list}" previous_sources)
    endif()
    if(NOT previous_sources STREQUAL "${sources}")
        file(WRITE "${source_list}" "${sources}")
        file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp")
    endif()
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    velto_apply_flags(${target})
    if(VELTO_SANITIZE)
        # Users of a sanitized library must link the runtimes too.
        target_link_options(${target} INTERFACE -fsanitize=address,undefined)
    endif()
    target_precompile_headers(${target} PRIVATE ${VELTO_BASE_PCH} ${ARG_PCH})
    if(VELTO_UNITY_BUILD)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VELTO_UNITY_BATCH_SIZE})
    endif()
endfunction()

# velto_add_test(<module> [DEPS targets...] [LOCALE_DE])
# One Qt Test executable per tests/<module>/**/tst_*.cpp, linked with velto_<module>. With LOCALE_DE each
# test also runs a second time under LC_ALL=de_DE.UTF-8.
function(velto_add_test module)
    cmake_parse_arguments(ARG "LOCALE_DE" "" "DEPS" ${ARGN})
    file(GLOB_RECURSE tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp")
    list(SORT tests)
    set(first "")
    foreach(src IN LISTS tests)
        get_filename_component(name "${src}" NAME_WE)
        set(target ${module}_${name})
        add_executable(${target} "${src}")
        target_link_libraries(${target} PRIVATE velto_${module} ${ARG_DEPS} Qt5::Test)
        target_compile_definitions(${target} PRIVATE VELTO_TEST_DATA_DIR="${VELTO_TEST_DATA_DIR}")
        velto_apply_flags(${target})
        # A test includes its own moc output ("tst_x.moc"). Made here instead of by automoc, whose
        # otherwise empty collection file would load the precompiled header once more per test.
        # Test sources are compiled without optimisation: they take most of a cold build's time and
        # their own code costs nothing at run time, where the (optimised) libraries do the work. They
        # hold no forms, so the per-target autogen step is skipped as well.
        if(CMAKE_BUILD_TYPE STREQUAL "Debug")
            target_compile_options(${target} PRIVATE -O0)
        endif()
        set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
        set(moc_out "${CMAKE_CURRENT_BINARY_DIR}/${target}_moc/${name}.moc")
        qt5_generate_moc("${src}" "${moc_out}" TARGET ${target})
        target_sources(${target} PRIVATE "${moc_out}")
        set_source_files_properties("${moc_out}" PROPERTIES HEADER_FILE_ONLY ON)
        # Shared test helpers are included by their path below tests/ ("foundation/settingssandbox.h").
        target_include_directories(${target} PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/${target}_moc"
                                                     "${PROJECT_SOURCE_DIR}/tests")
        if(first STREQUAL "")
            target_precompile_headers(${target} PRIVATE ${VELTO_BASE_PCH} <QtTest/QTest> <QSignalSpy>)
            set(first ${target})
        else()
            target_precompile_headers(${target} REUSE_FROM ${first})
        endif()
        set(env "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0;UBSAN_OPTIONS=print_stacktrace=1")
        add_test(NAME ${module}.${name} COMMAND ${target})
        set_tests_properties(${module}.${name} PROPERTIES ENVIRONMENT "${env};LC_ALL=C.UTF-8" TIMEOUT 600)
        if(ARG_LOCALE_DE)
            add_test(NAME ${module}.${name}.de_DE COMMAND ${target})
            set_tests_properties(${module}.${name}.de_DE PROPERTIES
                                 ENVIRONMENT "${env};LC_ALL=de_DE.UTF-8;LANG=de_DE.UTF-8" TIMEOUT 600)
        endif()
    endforeach()
endfunction()
