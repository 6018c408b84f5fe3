# Run by CPack once the package's files are staged: writes the package format's code into the
# bundle-type marker of the staged executable, so that the packaged program reports it.
if(CPACK_QUARNEL_DEVELOPER_TOOLS)
  message(FATAL_ERROR "This build offers the web inspector (QUARNEL_DEVELOPER_TOOLS); "
                      "packages are made from builds without it")
endif()
set(executable
    "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/${CPACK_QUARNEL_STAGED_EXECUTABLE}")
if(NOT EXISTS "${executable}")
  message(FATAL_ERROR "The staged executable ${executable} is missing")
endif()
execute_process(
  COMMAND "${CPACK_QUARNEL_BUNDLE_TYPE_WRITER}" "${executable}" "${CPACK_QUARNEL_BUNDLE_CODE}"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Could not mark ${executable} as a ${CPACK_QUARNEL_BUNDLE_CODE} package")
endif()
message(STATUS "Marked ${executable} as a ${CPACK_QUARNEL_BUNDLE_CODE} package")
