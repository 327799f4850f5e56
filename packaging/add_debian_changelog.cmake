# Run by CPack once the project is installed into its staging folder, before
# the package is made: Debian's changelog joins the copyright file.
file(COPY "${CPACK_HUEMARK_DEBIAN_CHANGELOG}"
    DESTINATION "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/${CPACK_HUEMARK_DOCDIR}"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
