# Compiling Qt Help projects into help files, for the program's own help
# and for the tests' small one.

# Qt's tools package declares qhelpgenerator as a target; a Qt installed
# without that CMake package still has the program among its libexec tools.
find_package(Qt6 QUIET COMPONENTS ToolsTools)
if(TARGET Qt6::qhelpgenerator)
    set(HUEMARK_QHELPGENERATOR Qt6::qhelpgenerator)
else()
    find_program(HUEMARK_QHELPGENERATOR qhelpgenerator
        HINTS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_LIBEXECS} /usr/lib/qt6/libexec
        DOC "Qt's help compiler (Debian: qt6-documentation-tools)"
        REQUIRED)
endif()

# Compiles the project pages_dir/huemark.qhp into output, again whenever a
# file in pages_dir changes, and appends output to the list named by
# out_list in the caller's scope.
function(huemark_compile_help pages_dir output comment out_list)
    # Globbed so that a new page or picture rebuilds the file as well.
    file(GLOB sources CONFIGURE_DEPENDS ${pages_dir}/*)
    get_filename_component(folder ${output} DIRECTORY)
    # Written under another name first: the program never meets a file
    # that is half written, and a failed run leaves no output behind.
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND ${HUEMARK_QHELPGENERATOR} -s ${pages_dir}/huemark.qhp -o ${output}.new
        COMMAND ${CMAKE_COMMAND} -E rename ${output}.new ${output}
        DEPENDS ${sources}
        COMMENT "${comment}"
        VERBATIM)
    set(${out_list} ${${out_list}} ${output} PARENT_SCOPE)
endfunction()
