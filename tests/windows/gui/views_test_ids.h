// Ids of the views tests' own dialog template (views_test.rc).
#pragma once

#define IDD_VIEWS_TEST 300
#define IDC_VIEWS_FIRST 1001   // three automatic check boxes, as the call-area
#define IDC_VIEWS_SECOND 1002  // window declares its district buttons
#define IDC_VIEWS_THIRD 1003
#define IDC_VIEWS_INFO 1016    // an owner-drawn button, as the DXCC list window's
