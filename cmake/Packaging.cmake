# Installing and packaging. On Linux the tool and the virtual sensor go to bin/ with the desktop
# entry, the icon and the AppStream metainfo, so the tool shows in the application menu, and
# veltrano-cli with its manual page, the systemd unit of its monitor and an example of the
# monitor's configuration; CPack makes the Debian package of it. On Windows the tool goes to bin/ with the Qt libraries that
# windeployqt gathers beside it, and CPack makes a ZIP of that.
include(GNUInstallDirs)

set(VELTRANO_APP_ID com.veltrano.ServiceTool)
set(VELTRANO_PACKAGING_DIR "${PROJECT_SOURCE_DIR}/packaging")

if(TARGET veltrano)
    install(TARGETS veltrano RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

    if(WIN32)
        # Qt 6.5 renamed the keyword and deprecated the old one.
        if(Qt6_VERSION VERSION_LESS 6.5)
            qt_generate_deploy_app_script(TARGET veltrano
                FILENAME_VARIABLE veltrano_deploy_script)
        else()
            qt_generate_deploy_app_script(TARGET veltrano
                OUTPUT_SCRIPT veltrano_deploy_script)
        endif()
        install(SCRIPT "${veltrano_deploy_script}")
    elseif(UNIX AND NOT APPLE)
        # The curves window, loaded from here when it is first opened.
        install(TARGETS veltrano_curves_window LIBRARY DESTINATION ${VELTRANO_CURVES_MODULE_DESTINATION})
        install(FILES "${VELTRANO_PACKAGING_DIR}/${VELTRANO_APP_ID}.desktop"
                DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
        install(FILES "${VELTRANO_PACKAGING_DIR}/${VELTRANO_APP_ID}.metainfo.xml"
                DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

        set(icon "${VELTRANO_PACKAGING_DIR}/${VELTRANO_APP_ID}.svg")
        install(FILES "${icon}" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
        # Some menus and docks still look for a bitmap first.
        find_program(VELTRANO_RSVG_CONVERT rsvg-convert)
        if(VELTRANO_RSVG_CONVERT)
            set(bitmap_dir "${CMAKE_BINARY_DIR}/icons/256x256")
            set(bitmap "${bitmap_dir}/${VELTRANO_APP_ID}.png")
            add_custom_command(OUTPUT "${bitmap}"
                COMMAND ${CMAKE_COMMAND} -E make_directory "${bitmap_dir}"
                COMMAND "${VELTRANO_RSVG_CONVERT}" --width 256 --height 256
                        --output "${bitmap}" "${icon}"
                DEPENDS "${icon}"
                COMMENT "Rendering the 256x256 icon")
            add_custom_target(veltrano_icon DEPENDS "${bitmap}")
            add_dependencies(veltrano veltrano_icon)
            install(FILES "${bitmap}" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
        else()
            message(STATUS "No rsvg-convert (librsvg2-bin): the icon is installed as SVG only")
        endif()
    endif()
endif()

if(TARGET sensor-sim)
    install(TARGETS sensor-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

if(TARGET veltrano-cli)
    install(TARGETS veltrano-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    if(UNIX AND NOT APPLE)
        # Debian wants its manual pages compressed.
        set(manual "${CMAKE_BINARY_DIR}/man/veltrano-cli.1.gz")
        add_custom_command(OUTPUT "${manual}"
            COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/man"
            COMMAND gzip -9n -c "${VELTRANO_PACKAGING_DIR}/veltrano-cli.1" > "${manual}"
            DEPENDS "${VELTRANO_PACKAGING_DIR}/veltrano-cli.1"
            COMMENT "Compressing the manual page of veltrano-cli")
        add_custom_target(veltrano_cli_manual ALL DEPENDS "${manual}")
        install(FILES "${manual}" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

        # veltrano-cli monitor as a service, one instance a serial port. Units go to
        # lib/systemd/system under the prefix, never the architecture's library folder: under
        # /usr that is /usr/lib/systemd/system, which Debian 12's systemd reads beside
        # /lib/systemd/system (the same folder where /usr is merged), and under /usr/local
        # /usr/local/lib/systemd/system, read too. The unit starts /usr/bin/veltrano-cli, where
        # the package puts it.
        install(FILES "${VELTRANO_PACKAGING_DIR}/veltrano-monitor@.service"
                DESTINATION lib/systemd/system)
        install(FILES "${VELTRANO_PACKAGING_DIR}/monitor.conf.example"
                DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
    endif()
endif()

set(CPACK_PACKAGE_NAME veltrano)
set(CPACK_PACKAGE_VENDOR Veltrano)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Veltrano service tools team <service-tools@veltrano.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "service tool for the Veltrano elevator sensor")
set(CPACK_PACKAGE_DESCRIPTION
    "Reads and writes the settings of the Veltrano elevator-car motion and floor-detection\n"
    "sensor over a serial port (Modbus-RTU), downloads its floor table and shows its live\n"
    "readings. Its window and texts are Chinese. Also brings sensor-sim, a virtual sensor on a\n"
    "pseudo-terminal, for work without hardware, and veltrano-cli, the same requests from a\n"
    "shell script, whose monitor command publishes the readings of the sensors on a serial\n"
    "port to an MQTT broker, as a systemd service (veltrano-monitor@PORT) on a gateway.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_INSTALL_DIRECTORY Veltrano)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
# The libraries the programs link come from dpkg-shlibdeps (Qt widgets, serial port and charts
# among them); what they load or show at run time has to be named: the platform plugins, without
# which no Qt window opens, a font with the Chinese characters of the window, and Qt's own
# translations, which the Chinese window loads so that Qt's dialogs and buttons read Chinese
# too (the tool's English is built into the program).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-wqy-microhei, qt6-translations-l10n")
# veltrano-cli monitor links libmosquitto1 (found by dpkg-shlibdeps like the Qt libraries); a
# broker and its command-line clients, to watch what it publishes, are for the user to choose.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "mosquitto-clients, mosquitto")

include(CPack)
