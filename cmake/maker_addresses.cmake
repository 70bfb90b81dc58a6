# The maker's addresses: web pages the program reads or opens, and the support
# e-mail address named in error messages. They are compiled into the generated
# header build_addresses.h; change them with -DNAME=VALUE at configure time.
# An empty address turns its feature off: no version check, no toolbar button,
# and messages point to the README's "Reporting faults" instead of an e-mail
# address. Every web address must be an http or https address.
set(QUILLORY_VERSION_PAGE_ADDRESS "" CACHE STRING
    "Plain-text page holding the newest version number (empty: no version check)")
set(QUILLORY_VERSION_MESSAGE_ADDRESS "" CACHE STRING
    "HTML fragment shown in the new-version window (empty: no message)")
set(QUILLORY_DOWNLOAD_PAGE_ADDRESS "" CACHE STRING
    "Download page, opened with ?ver=VERSION (Updates button)")
set(QUILLORY_HELP_PAGE_ADDRESS "" CACHE STRING "Help page (Help buttons, category browser)")
set(QUILLORY_AFFILIATES_PAGE_ADDRESS "" CACHE STRING "Affiliate programme page")
set(QUILLORY_RESOURCES_PAGE_ADDRESS "" CACHE STRING "Resources page")
set(QUILLORY_SPECIAL_OFFER_ADDRESS "" CACHE STRING "Special offer page")
set(QUILLORY_MAKER_HOME_ADDRESS "" CACHE STRING "The maker's home page (Tarnwell buttons)")
set(QUILLORY_WELCOME_PAGE_ADDRESS "qrc:/welcome/welcome.html" CACHE STRING
    "Welcome page; the default is the page bundled with the program")
set(QUILLORY_SUPPORT_ADDRESS "" CACHE STRING
    "Support e-mail address named in error messages (empty: the README's Reporting faults)")

foreach(name VERSION_PAGE VERSION_MESSAGE DOWNLOAD_PAGE HELP_PAGE AFFILIATES_PAGE RESOURCES_PAGE
             SPECIAL_OFFER MAKER_HOME WELCOME_PAGE SUPPORT)
  if(QUILLORY_${name}_ADDRESS MATCHES "\\)\"")
    message(FATAL_ERROR "QUILLORY_${name}_ADDRESS must not contain )\"")
  endif()
endforeach()
