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
# Every tests/<module>/**/tst_*.cpp is a Qt Test of its own and a CTest entry <module>.tst_x of its own,
# run in a fresh process as before; they share one program, <module>_tests, linked with velto_<module>,
# which runs the test named by its first argument ("mapview_tests tst_canvas -functions"). With LOCALE_DE
# each test also runs a second time under LC_ALL=de_DE.UTF-8.
#
# A test program per source made a cold build pay, for every test, the loading of the precompiled
# headers, the parsing of the module's own headers and a link. Here the sources are compiled in batches
# (VELTO_TEST_BATCH_SIZE to a compiler run), each source inside a namespace of its own so that its local
# names, its "using namespace" lines and its main() stay its own. The headers a source includes are
# included once before that namespace opens, which leaves its own #include lines with nothing to add.
# A source that must declare things outside any namespace (metatypes, QTest::toString, specialisations
# of other templates, C functions, the resources it loads) is compiled on its own instead.
set(VELTO_TEST_BATCH_SIZE 8 CACHE STRING "Test sources per compiler run of a test program")

# Writes the batch gathered so far (if any) as the next source of the test program and starts another.
macro(velto_write_test_batch)
    if(in_batch GREATER 0)
        file(GENERATE OUTPUT "${batch_dir}/batch_${batch_count}.cpp" CONTENT "${batch}")
        target_sources(${target} PRIVATE "${batch_dir}/batch_${batch_count}.cpp")
        math(EXPR batch_count "${batch_count} + 1")
        set(batch "")
        set(in_batch 0)
    endif()
endmacro()

function(velto_add_test module)
    cmake_parse_arguments(ARG "LOCALE_DE" "" "DEPS" ${ARGN})
    file(GLOB_RECURSE tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp")
    list(SORT tests)
    # A test's includes decide its batch file: an edited test configures again (a few seconds).
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${tests})
    set(target ${module}_tests)
    set(moc_dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_moc")
    set(batch_dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_batches")
    add_executable(${target})
    set(decls "")
    set(table "")
    set(batch "")
    set(in_batch 0)
    set(batch_count 0)
    set(names "")
    foreach(src IN LISTS tests)
        get_filename_component(name "${src}" NAME_WE)
        get_filename_component(dir "${src}" DIRECTORY)
        if(name IN_LIST names)
            message(FATAL_ERROR "Two tests of ${module} are named ${name}: ${src}")
        endif()
        list(APPEND names ${name})
        # Each test's own moc output ("tst_x.moc"), included by the test. Made here instead of by
        # automoc, whose otherwise empty collection file would load the precompiled header once more.
        qt5_generate_moc("${src}" "${moc_dir}/${name}.moc" TARGET ${target})
        target_sources(${target} PRIVATE "${moc_dir}/${name}.moc")
        set_source_files_properties("${moc_dir}/${name}.moc" PROPERTIES HEADER_FILE_ONLY ON)
        string(APPEND decls "int velto_test_main_${name}(int argc, char **argv);\n")
        string(APPEND table "    { \"${name}\", &velto_test_main_${name} },\n")
        file(READ "${src}" text)
        if(text MATCHES "(^|\n)[ \t]*(Q_DECLARE_METATYPE|Q_DECLARE_TYPEINFO|namespace[ \t]+(QTest|std)[ \t\n]*{|template[ \t]*<>|extern[ \t]+\"C\"|Q_INIT_RESOURCE|Q_IMPORT_PLUGIN)")
            # Renamed after the precompiled header, which a definition on the command line would void.
            file(GENERATE OUTPUT "${batch_dir}/${name}.cpp"
                 CONTENT "#define main velto_test_main_${name}\n#include \"${src}\"\n")
            target_sources(${target} PRIVATE "${batch_dir}/${name}.cpp")
            continue()
        endif()
        string(REGEX MATCHALL "(^|\n)[ \t]*#[ \t]*include[ \t]*[<\"][^>\"\n]+[>\"]" includes "${text}")
        foreach(line IN LISTS includes)
            string(REGEX REPLACE ".*include[ \t]*([<\"][^>\"\n]+[>\"])" "\\1" header "${line}")
            if(header MATCHES "\\.moc\"$")
                continue()
            endif()
            # Quoted includes are found beside the test; the batch file lives in the build folder.
            if(header MATCHES "^\"(.*)\"$")
                set(local "${dir}/${CMAKE_MATCH_1}")
                if(EXISTS "${local}")
                    set(header "\"${local}\"")
                endif()
            endif()
            string(APPEND batch "#include ${header}\n")
        endforeach()
        string(APPEND batch "namespace velto_test_${name} {\n#include \"${src}\"\n}\n"
                            "int velto_test_main_${name}(int argc, char **argv)\n"
                            "{\n    return velto_test_${name}::main(argc, argv);\n}\n")
        math(EXPR in_batch "${in_batch} + 1")
        if(in_batch GREATER_EQUAL VELTO_TEST_BATCH_SIZE)
            velto_write_test_batch()
        endif()
    endforeach()
    velto_write_test_batch()
    set(VELTO_TEST_MODULE ${module})
    set(VELTO_TEST_DECLS "${decls}")
    set(VELTO_TEST_TABLE "${table}")
    configure_file("${PROJECT_SOURCE_DIR}/cmake/testmain.cpp.in" "${batch_dir}/testmain.cpp" @ONLY)
    target_sources(${target} PRIVATE "${batch_dir}/testmain.cpp")
    # It includes only standard headers: loading the precompiled Qt headers would cost more than it.
    set_source_files_properties("${batch_dir}/testmain.cpp" PROPERTIES SKIP_PRECOMPILE_HEADERS ON)

    target_link_libraries(${target} PRIVATE velto_${module} ${ARG_DEPS} Qt5::Test)
    target_compile_definitions(${target} PRIVATE VELTO_TEST_DATA_DIR="${VELTO_TEST_DATA_DIR}")
    velto_apply_flags(${target})
    # Test sources are compiled without optimisation: they take most of a cold build's time and their
    # own code costs nothing at run time, where the (optimised) libraries do the work. They hold no
    # forms, so the autogen step is skipped as well.
    if(CMAKE_BUILD_TYPE STREQUAL "Debug")
        target_compile_options(${target} PRIVATE -O0)
    endif()
    set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    # Shared test helpers are included by their path below tests/ ("foundation/settingssandbox.h").
    target_include_directories(${target} PRIVATE "${moc_dir}" "${PROJECT_SOURCE_DIR}/tests")
    target_precompile_headers(${target} PRIVATE ${VELTO_BASE_PCH} <QtTest/QTest> <QSignalSpy>)

    set(env "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0;UBSAN_OPTIONS=print_stacktrace=1")
    foreach(name IN LISTS names)
        add_test(NAME ${module}.${name} COMMAND ${target} ${name})
        set_tests_properties(${module}.${name} PROPERTIES ENVIRONMENT "${env};LC_ALL=C.UTF-8" TIMEOUT 600)
        if(ARG_LOCALE_DE)
            add_test(NAME ${module}.${name}.de_DE COMMAND ${target} ${name})
            set_tests_properties(${module}.${name}.de_DE PROPERTIES
                                 ENVIRONMENT "${env};LC_ALL=de_DE.UTF-8;LANG=de_DE.UTF-8" TIMEOUT 600)
        endif()
    endforeach()
endfunction()
