# Every target of the project links pastiva_options, so the language level,
# the warnings and the sanitizers are decided in this one place.
add_library(pastiva_options INTERFACE)
target_compile_features(pastiva_options INTERFACE cxx_std_20)
set(CMAKE_CXX_EXTENSIONS OFF)

target_compile_options(pastiva_options INTERFACE
  -Wall -Wextra -Wpedantic -Wold-style-cast -Wnon-virtual-dtor
  $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
  # GCC 12 reports std::optional members as maybe uninitialized in optimised builds.
  $<$<AND:$<CXX_COMPILER_ID:GNU>,$<NOT:$<CONFIG:Debug>>>:-Wno-maybe-uninitialized>)
if(PASTIVA_WERROR)
  target_compile_options(pastiva_options INTERFACE -Werror)
endif()

target_compile_definitions(pastiva_options INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_NO_URL_CAST_FROM_STRING
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_DISABLE_DEPRECATED_UP_TO=0x060400
  PASTIVA_VERSION="${PROJECT_VERSION}")

if(PASTIVA_SANITIZE)
  set(PASTIVA_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_compile_options(pastiva_options INTERFACE ${PASTIVA_SANITIZER_FLAGS})
  target_link_options(pastiva_options INTERFACE ${PASTIVA_SANITIZER_FLAGS})
endif()

# pastiva_add_layer(<target> <glob-mode> [EXCLUDE <regex>] [LINK ...])
# A library made of the sources of the current folder (GLOB) or of the folder
# and its subfolders (GLOB_RECURSE), less those matching EXCLUDE. Until a layer
# has a source file of its own it is an interface library, so the layer exists
# from the first day.
function(pastiva_add_layer target mode)
  cmake_parse_arguments(arg "" "EXCLUDE" "PUBLIC;PRIVATE" ${ARGN})
  file(${mode} sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(arg_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${arg_EXCLUDE}")
  endif()
  set(cpp_sources ${sources})
  list(FILTER cpp_sources INCLUDE REGEX "\\.cpp$")
  if(cpp_sources)
    add_library(${target} STATIC ${sources})
    target_link_libraries(${target} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${arg_PUBLIC} ${arg_PRIVATE})
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
  endif()
endfunction()
