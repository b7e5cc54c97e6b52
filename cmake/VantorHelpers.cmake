# Helpers shared by every component's CMakeLists.txt.

# Adds every immediate subfolder of each given folder (recursively through
# folders without their own CMakeLists.txt) that holds a CMakeLists.txt.
function(vantor_add_components)
  foreach(dir IN LISTS ARGN)
    _vantor_add_tree(${CMAKE_CURRENT_SOURCE_DIR}/${dir})
  endforeach()
endfunction()

function(_vantor_add_tree path)
  if(EXISTS ${path}/CMakeLists.txt)
    add_subdirectory(${path})
    return()
  endif()
  file(GLOB children LIST_DIRECTORIES true ${path}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${child} AND NOT child MATCHES "/(tests|data)$")
      _vantor_add_tree(${child})
    endif()
  endforeach()
endfunction()

# Tests and their rooms. Every test declared in a folder is labelled at the
# end of that folder (_vantor_label_tests) with its room, taken from where
# the folder lies (cheque-app, reader, kernel, front-end, waveform, audio,
# platform, tools, or the language of engine/lang/LANG), with a language
# whose name is a word of the test's or the tool folder's name, with
# "voice" when it needs the voices the build makes and "recogniser" when it
# listens with pocketsphinx. `ctest -L ROOM` (or `./test ROOM`) runs one.
# A test has VANTOR_TEST_TIMEOUT seconds unless it speaks through the real
# voices or the recogniser, which take longer; a folder's own TIMEOUT is
# kept when it is longer.
set(VANTOR_TEST_TIMEOUT 300 CACHE STRING "CTest timeout of an ordinary test (seconds)")
set(VANTOR_VOICE_TEST_TIMEOUT 1200 CACHE STRING "CTest timeout of a test of the real voices")
set(VANTOR_RECOGNISER_TEST_TIMEOUT 1800 CACHE STRING "CTest timeout of a test with the recogniser")
set(VANTOR_LANGUAGES brazilian english french german italian polish russian spanish)

function(_vantor_room out dir)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
  set(room "")
  if(rel MATCHES "^engine/lang/([a-z]+)")
    set(room ${CMAKE_MATCH_1})
  elseif(rel MATCHES "^engine/(FRONT|GLOBAL/LIB_UCS/SYC_PPX)(/|$)")
    set(room front-end)
  elseif(rel MATCHES "^engine/waveform(/|$)")
    set(room waveform)
  elseif(rel MATCHES "^engine/(audio|client/audio)(/|$)")
    set(room audio)
  elseif(rel MATCHES "^engine(/|$)")
    set(room kernel)
  elseif(rel MATCHES "^(cheque-app|reader|platform|tools)(/|$)")
    set(room ${CMAKE_MATCH_1})
  endif()
  set(${out} ${room} PARENT_SCOPE)
endfunction()

# Called once at the end of each folder that declares tests.
function(_vantor_label_tests)
  _vantor_room(room ${CMAKE_CURRENT_SOURCE_DIR})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  get_property(tests DIRECTORY PROPERTY TESTS)
  if(NOT BUILD_TESTING)
    # A test's program added by hand is left out of the default build too
    # (the fuzz targets are programs of their own).
    foreach(t IN LISTS tests)
      get_test_property(${t} LABELS own)
      if(TARGET ${t} AND NOT "fuzz" IN_LIST own)
        set_target_properties(${t} PROPERTIES EXCLUDE_FROM_ALL ON)
      endif()
    endforeach()
    return()
  endif()
  foreach(t IN LISTS tests)
    set(labels ${room})
    set(words "${t}")
    if(room STREQUAL "tools")
      string(APPEND words "_${folder}")
    endif()
    string(REGEX REPLACE "[-_]" ";" words "${words}")
    foreach(lang IN LISTS VANTOR_LANGUAGES)
      if(lang IN_LIST words AND NOT lang IN_LIST labels)
        list(APPEND labels ${lang})
      endif()
    endforeach()
    set(timeout ${VANTOR_TEST_TIMEOUT})
    if(TARGET ${t})
      get_target_property(deps ${t} MANUALLY_ADDED_DEPENDENCIES)
      if(deps AND "${deps}" MATCHES "(^|;)(voices|voices-[^;]+|[^;]+-voice-data|voice-abbreviations)(;|$)")
        list(APPEND labels voice)
        set(timeout ${VANTOR_VOICE_TEST_TIMEOUT})
      endif()
      get_target_property(recogniser ${t} VANTOR_RECOGNISER)
      if(recogniser)
        list(APPEND labels recogniser)
        set(timeout ${VANTOR_RECOGNISER_TEST_TIMEOUT})
      endif()
    endif()
    get_test_property(${t} TIMEOUT own)
    if(own AND own GREATER timeout)
      set(timeout ${own})
    endif()
    set_property(TEST ${t} APPEND PROPERTY LABELS ${labels})
    set_property(TEST ${t} PROPERTY TIMEOUT ${timeout})
  endforeach()
endfunction()

# Adds the test NAME, labelled at the end of the folder. With BUILD_TESTING
# off its program is left out of the default build (and without
# enable_testing() nothing reaches CTest).
function(_vantor_register_test name)
  if(NOT BUILD_TESTING)
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
  add_test(NAME ${name} ${ARGN})
  _vantor_label_at_end()
endfunction()

function(_vantor_label_at_end)
  get_property(labelled DIRECTORY PROPERTY VANTOR_TESTS_LABELLED)
  if(NOT labelled)
    set_property(DIRECTORY PROPERTY VANTOR_TESTS_LABELLED ON)
    cmake_language(DEFER CALL _vantor_label_tests)
  endif()
endfunction()

# A test program that listens with the recogniser (its sources run
# pocketsphinx) gets the label "recogniser".
function(_vantor_mark_recogniser name)
  foreach(src IN LISTS ARGN)
    get_filename_component(path ${src} ABSOLUTE)
    if(EXISTS ${path})
      file(STRINGS ${path} hits REGEX "pocketsphinx|#include \"Recognition\\.h\"" LIMIT_COUNT 1)
      if(hits)
        set_target_properties(${name} PROPERTIES VANTOR_RECOGNISER ON)
        return()
      endif()
    endif()
  endforeach()
endfunction()

# vantor_add_gtest(NAME SOURCES... LIBS lib... [DATA dir] [QT])
# One test binary registered with CTest. DATA names the fixture folder the
# test receives as VANTOR_TEST_DATA (compile definition and environment);
# QT runs it on the offscreen platform.
function(vantor_add_gtest name)
  cmake_parse_arguments(T "QT" "DATA" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${T_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  set(data ${CMAKE_CURRENT_SOURCE_DIR}/tests/data)
  if(T_DATA)
    set(data ${T_DATA})
  endif()
  target_compile_definitions(${name} PRIVATE VANTOR_TEST_DATA="${data}")
  _vantor_mark_recogniser(${name} ${T_SOURCES} ${T_UNPARSED_ARGUMENTS})
  _vantor_register_test(${name} COMMAND ${name})
  set(env "VANTOR_TEST_DATA=${data}")
  if(T_QT)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}")
endfunction()

# vantor_add_qtest(NAME SOURCES... LIBS lib...): a Qt Test binary, offscreen.
function(vantor_add_qtest name)
  cmake_parse_arguments(T "" "DATA" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${T_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Test Qt6::Widgets)
  set(data ${CMAKE_CURRENT_SOURCE_DIR}/tests/data)
  if(T_DATA)
    set(data ${T_DATA})
  endif()
  target_compile_definitions(${name} PRIVATE VANTOR_TEST_DATA="${data}")
  _vantor_register_test(${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VANTOR_TEST_DATA=${data}")
endfunction()

# vantor_add_benchmark(NAME SOURCES... LIBS lib...): Google Benchmark binary,
# built but never run by CTest.
function(vantor_add_benchmark name)
  if(NOT VANTOR_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${T_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${T_LIBS} benchmark::benchmark)
endfunction()

# vantor_flex_scanner(TARGET NAME FILE.l): generates a C++ flex scanner and
# adds it to TARGET. The scanner's prefix comes from the file's own
# `%option prefix`, so many scanners can live in one program.
function(vantor_flex_scanner target name file)
  flex_target(${name} ${CMAKE_CURRENT_SOURCE_DIR}/${file}
              ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp
              COMPILE_FLAGS "--noline")
  target_sources(${target} PRIVATE ${FLEX_${name}_OUTPUTS})
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
  set_source_files_properties(${FLEX_${name}_OUTPUTS} PROPERTIES
    COMPILE_OPTIONS "-Wno-unused-parameter;-Wno-sign-compare;-Wno-unused-function")
endfunction()

# vantor_add_fuzz(NAME SOURCES... LIBS lib... [RUNS n] [ARGS flag...])
# A libFuzzer target, built only when VANTOR_FUZZ is on. Its seed corpus is
# fuzz/corpus/NAME beside the component (committed, never written to: what
# a run finds goes to the build folder). CTest runs it for RUNS inputs
# (default 2000) after every corpus file, with a fixed seed so a failure
# repeats; the label "fuzz" selects these tests. ARGS are further libFuzzer
# flags (-max_len=..., -dict=...). scripts/fuzz runs one for longer.
function(vantor_add_fuzz name)
  if(NOT VANTOR_FUZZ)
    return()
  endif()
  cmake_parse_arguments(T "" "RUNS" "SOURCES;LIBS;ARGS" ${ARGN})
  if(NOT T_RUNS)
    set(T_RUNS 2000)
  endif()
  add_executable(${name} ${T_SOURCES} ${T_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${T_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  add_dependencies(vantor_fuzz ${name})
  set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${name})
  set(work ${CMAKE_BINARY_DIR}/fuzz-work/${name})
  file(MAKE_DIRECTORY ${work})
  # A fresh folder for what the run adds, so every run starts from the
  # committed corpus alone.
  add_test(NAME ${name}
    COMMAND sh -c "rm -rf new && mkdir new && exec \"$0\" \"$@\""
            $<TARGET_FILE:${name}> -runs=${T_RUNS} -seed=1 -timeout=30 -rss_limit_mb=2048
            -artifact_prefix=${work}/ -print_final_stats=0 ${T_ARGS} ${work}/new ${corpus}
    WORKING_DIRECTORY ${work})
  set_tests_properties(${name} PROPERTIES LABELS fuzz)
  _vantor_label_at_end()
  # scripts/fuzz finds the binary, the corpus and the flags here.
  list(JOIN T_ARGS " " flags)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzz-targets/${name}
       CONTENT "$<TARGET_FILE:${name}>\n${corpus}\n${flags}\n")
endfunction()

# vantor_static_program(TARGET): a program started by every speech command
# (the engine and sonaro-say), linked as one static position-independent
# image: no loader, no shared libraries to open, map and bind, only its own
# packed relocations to apply at each start, and the image still placed at
# a random address. Not with the sanitizers or the fuzzer, whose runtimes
# want the shared C and C++ libraries.
function(vantor_static_program target)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" VANTOR_LINKER_PACKS_RELOCS)
  if(VANTOR_LINKER_PACKS_RELOCS)
    target_link_options(${target} PRIVATE "-Wl,-z,pack-relative-relocs")
  endif()
  if(VANTOR_SANITIZE OR VANTOR_FUZZ)
    return()
  endif()
  check_linker_flag(CXX "-static-pie" VANTOR_LINKER_STATIC_PIE)
  if(NOT VANTOR_LINKER_STATIC_PIE)
    message(FATAL_ERROR "${target}: the compiler cannot link a static position-independent "
                        "program (the C library's static archive, libc6-dev, is needed)")
  endif()
  target_link_options(${target} PRIVATE -static-pie)
endfunction()

# vantor_host_tools(): the host-tools tree (build/.../host-tools: this
# source, Release, no sanitizers, no tests) that builds the programs of
# VANTOR_HOST_TOOL_NAMES, and, through add_custom_command below, the build
# steps that name one of them (COMMAND tool, $<TARGET_FILE:tool>,
# DEPENDS tool) run its host build instead.
function(vantor_host_tools)
  include(ExternalProject)
  set(dir ${CMAKE_BINARY_DIR}/host-tools)
  set(programs)
  foreach(tool IN LISTS VANTOR_HOST_TOOL_NAMES)
    list(APPEND programs ${dir}/bin/${tool})
  endforeach()
  set(launchers)
  if(VANTOR_CCACHE)
    set(launchers -DCMAKE_C_COMPILER_LAUNCHER=${VANTOR_CCACHE} -DCMAKE_CXX_COMPILER_LAUNCHER=${VANTOR_CCACHE})
  endif()
  ExternalProject_Add(vantor_host_tools
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${dir}
    CMAKE_GENERATOR ${CMAKE_GENERATOR}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER}
               -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER} -DVANTOR_SANITIZE=OFF -DVANTOR_FUZZ=OFF
               -DVANTOR_HOST_TOOLS=OFF -DVANTOR_BENCHMARKS=OFF -DBUILD_TESTING=OFF ${launchers}
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${dir} --target ${VANTOR_HOST_TOOL_NAMES}
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${programs}
    INSTALL_COMMAND ""
    EXCLUDE_FROM_ALL ON)
  set_property(GLOBAL PROPERTY VANTOR_HOST_TOOLS_DIR ${dir}/bin)
endfunction()

# With the host-tools tree, a build step that runs one of its programs runs
# the host build (each argument passed on unchanged otherwise).
function(add_custom_command)
  get_property(bin GLOBAL PROPERTY VANTOR_HOST_TOOLS_DIR)
  set(code "_add_custom_command(")
  set(keyword "")
  set(first_word OFF)
  if(ARGC GREATER 0)
    math(EXPR last "${ARGC} - 1")
    foreach(i RANGE ${last})
      set(arg "${ARGV${i}}")
      if(bin)
        if(NOT first_word AND arg MATCHES "^(OUTPUT|COMMAND|ARGS|MAIN_DEPENDENCY|DEPENDS|BYPRODUCTS|IMPLICIT_DEPENDS|WORKING_DIRECTORY|COMMENT|DEPFILE|JOB_POOL|TARGET|PRE_BUILD|PRE_LINK|POST_BUILD)$")
          set(keyword "${arg}")
          if(arg STREQUAL "COMMAND")
            set(first_word ON)
          endif()
        else()
          foreach(tool IN LISTS VANTOR_HOST_TOOL_NAMES)
            if((first_word OR keyword STREQUAL "DEPENDS") AND arg STREQUAL tool)
              set(arg ${bin}/${tool})
            endif()
            string(REPLACE "$<TARGET_FILE:${tool}>" "${bin}/${tool}" arg "${arg}")
          endforeach()
          set(first_word OFF)
        endif()
      endif()
      string(APPEND code " [==[${arg}]==]")
    endforeach()
  endif()
  string(APPEND code ")")
  cmake_language(EVAL CODE "${code}")
endfunction()
