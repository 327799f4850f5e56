# Run by CPack once the project is installed, stripped, into its staging
# folder, before the package is made.
set(usr "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")

# Debian's changelog joins the copyright file. Made from Huemark's own
# sources, the package is native (its version has no Debian revision), and
# a native package's changelog is changelog.gz.
file(COPY_FILE "${CPACK_HUEMARK_DEBIAN_CHANGELOG}" "${usr}/${CPACK_HUEMARK_DOCDIR}/changelog.gz")
file(CHMOD "${usr}/${CPACK_HUEMARK_DOCDIR}/changelog.gz" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# Stripped as Debian strips its own programs: also the compilers' notes,
# which a plain strip leaves.
if(IS_ABSOLUTE "${CPACK_HUEMARK_PRIVATE_DIR}")
    set(private "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_HUEMARK_PRIVATE_DIR}")
else()
    set(private "${usr}/${CPACK_HUEMARK_PRIVATE_DIR}")
endif()
foreach(program IN LISTS CPACK_HUEMARK_PROGRAMS)
    execute_process(COMMAND "${CPACK_HUEMARK_STRIP}" --remove-section=.comment --remove-section=.note
            "${private}/${program}"
        COMMAND_ERROR_IS_FATAL ANY)
endforeach()
