# The modules: each folder of src/ is a library of its own, and sees only its
# own headers and those of the modules it links. Its headers are staged under
# an include root of its own in the build tree, and linking a module adds
# that module's root, so that an include of a module that is not linked, such
# as a service reaching up into the demonstration, fails to compile. Headers
# keep their paths from src/ ("services/stop/stop.h").
set(QUOMBEL_INCLUDE_ROOTS ${PROJECT_BINARY_DIR}/include)

# Stages the file src/<path> under the include root of target, as a link to it.
function(quombel_stage target path)
  set(link ${QUOMBEL_INCLUDE_ROOTS}/${target}/${path})
  get_filename_component(parent ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${path} ${link} SYMBOLIC)
endfunction()

# Headers only: quombel_headers(name <files under src/> LINKS <modules>).
function(quombel_headers name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LINKS")
  add_library(${name} INTERFACE)
  foreach(path IN LISTS arg_UNPARSED_ARGUMENTS)
    quombel_stage(${name} ${path})
  endforeach()
  target_include_directories(${name} INTERFACE ${QUOMBEL_INCLUDE_ROOTS}/${name})
  target_link_libraries(${name} INTERFACE ${arg_LINKS})
endfunction()

# One static library per module, from the sources of its folder under src/;
# the rest of the call is its link list, PUBLIC for what its headers include
# and PRIVATE for what only its sources do.
function(quombel_module name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp)
  if(NOT sources)
    set(empty ${PROJECT_BINARY_DIR}/empty_${name}.cpp)
    file(WRITE ${empty} "")
    set(sources ${empty})
  endif()
  add_library(${name} STATIC ${sources})
  # Its own headers one by one: a folder of a module may hold the folders of others.
  file(GLOB headers RELATIVE ${PROJECT_SOURCE_DIR}/src CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/src/${dir}/*.h)
  foreach(path IN LISTS headers)
    quombel_stage(${name} ${path})
  endforeach()
  target_include_directories(${name} PUBLIC ${QUOMBEL_INCLUDE_ROOTS}/${name})
  target_link_libraries(${name} ${ARGN})
endfunction()
