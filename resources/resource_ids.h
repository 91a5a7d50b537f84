// Identifiers of the plug-in's resources and of the controls on its dialogs.
// Included by Stats.rc and by the C++ code, so it holds #defines only.
#pragma once

// Labels that the code never addresses.
#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

// ---- Resources --------------------------------------------------------------
#define IDD_CABRILLO 101  // the Cabrillo header editor
#define IDI_STATS 113     // the plug-in's icon
// 118 to 123 and controls 2000 to 2599: the continent pages, whose ids stand
// in their table (views/continent_page_table.inc).

// Initial data of a dialog (combo-box lists), stored under the dialog's id;
// the dialog layer reads it (kDialogInitResourceType, platform/win32/dialog.h).
#define RT_STATS_DLGINIT 240

// ---- Controls of IDD_CABRILLO -------------------------------------------------
#define IDC_CABRILLO_SOAPBOX 1001
#define IDC_CABRILLO_ADDRESS 1002
#define IDC_CABRILLO_ADDRESS_CITY 1003
#define IDC_CABRILLO_EMAIL 1004
#define IDC_CABRILLO_CLUB 1005
#define IDC_CABRILLO_OPERATORS 1006
#define IDC_CABRILLO_NAME 1007
#define IDC_CABRILLO_CLAIMED 1008
#define IDC_CABRILLO_CONTEST 1009
#define IDC_CABRILLO_CALLSIGN 1010
#define IDC_CABRILLO_CATEGORY_OPERATOR 1012
#define IDC_CABRILLO_CATEGORY_BAND 1013
#define IDC_CABRILLO_ADDRESS_COUNTRY 1014
#define IDC_CABRILLO_CATEGORY_MODE 1017
#define IDC_CABRILLO_CATEGORY_POWER 1018
#define IDC_CABRILLO_CATEGORY_TRANSMITTER 1019
#define IDC_CABRILLO_CATEGORY_OVERLAY 1020
#define IDC_CABRILLO_ADDRESS_POSTALCODE 1021

// ---- The windows of the window thread ---------------------------------------
#define IDD_SETUP 104            // the setup window
#define IDD_MULTIPLIER 105       // the DXCC list window
#define IDD_CALL_AREA 116        // the call-area window
#define IDD_MULTIPLIER_MULT 117  // the extended DXCC window

// Controls of IDD_SETUP.
#define IDC_SETUP_DXCC 1014
#define IDC_SETUP_DXCC_EXT 1015
#define IDC_SETUP_CALL_AREA 1016
#define IDC_SETUP_ON_TOP 1017
#define IDC_SETUP_LABEL 1278

// The info button of IDD_MULTIPLIER.
#define IDC_MULTIPLIER_INFO 1016

// The tab control of IDD_MULTIPLIER_MULT.
#define IDC_MULTIPLIER_MULT_TAB 1073

// The district buttons of IDD_CALL_AREA, digits 1 to 9 and 0 of each country.
#define IDC_AREA_K1 1014
#define IDC_AREA_K2 1059
#define IDC_AREA_K3 1060
#define IDC_AREA_K4 1061
#define IDC_AREA_K5 1062
#define IDC_AREA_K6 1025
#define IDC_AREA_K7 1026
#define IDC_AREA_K8 1027
#define IDC_AREA_K9 1028
#define IDC_AREA_K0 1029
#define IDC_AREA_VE1 1030  // to VE0 1039
#define IDC_AREA_JA1 1040  // to JA0 1049
#define IDC_AREA_VK1 1050  // to VK8 1057
#define IDC_AREA_VK9 1023
#define IDC_AREA_VK0 1024
