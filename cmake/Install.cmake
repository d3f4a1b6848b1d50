# The installed layout:
#
#   <prefix>/bin/mibo                     the shell
#   <prefix>/libexec/mibo/                the ten package programs, which mibo looks for in
#                                         <folder of mibo>/../libexec/mibo
#   <prefix>/share/man/man1/mibo.1        the manual page
#   <prefix>/share/mibo/demo/             the demo workspace, to be copied before use
#   <prefix>/share/mibo/help/             the six help files, which mibo reads when the
#                                         current folder has none: found from bin/ as
#                                         <folder of mibo>/../share/mibo/help
#   <prefix>/share/doc/mibo/handoff.md    the guide to writing a package program, with
#   <prefix>/share/doc/mibo/package-kit.md  the frame of the package's own programs
#   <prefix>/share/doc/mibo/package/      the package manual: a page for each program
#
# The package programs' folder is fixed relative to bin/ because mibo finds it that way.

set(MIBO_PACKAGE_DIR libexec/mibo)
set(mibo_package_programs AOVCALC.EXE AVGCHART.EXE SCATTER.EXE REGR4.EXE REGR8.EXE INDVARS.EXE
                          CONTING.EXE MISCSTAT.EXE PREPARE.EXE ENTRY.EXE)

# The package programs install themselves (package/programs/); an installation lacking one
# of the ten would leave a menu choice that cannot start, so the build refuses it.
get_property(mibo_real_programs GLOBAL PROPERTY MIBO_REAL_PROGRAMS)
set(mibo_missing_programs ${mibo_package_programs})
if(mibo_real_programs)
  list(REMOVE_ITEM mibo_missing_programs ${mibo_real_programs})
endif()
if(mibo_missing_programs)
  message(FATAL_ERROR "No package program is built under the names: ${mibo_missing_programs}")
endif()

install(FILES ${CMAKE_SOURCE_DIR}/docs/mibo.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/demo/ DESTINATION ${CMAKE_INSTALL_DATADIR}/mibo/demo)
file(GLOB mibo_help_files ${CMAKE_SOURCE_DIR}/demo/*.HLP)
install(FILES ${mibo_help_files} DESTINATION ${CMAKE_INSTALL_DATADIR}/mibo/help)
install(FILES ${CMAKE_SOURCE_DIR}/docs/handoff.md ${CMAKE_SOURCE_DIR}/docs/package-kit.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/package/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/package)
