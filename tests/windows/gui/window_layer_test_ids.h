// Resource ids of window_layer_test.rc.
#pragma once

// Dialog template ids of the test resource script.
#define IDD_TEST_MODAL 201
#define IDD_TEST_VIEW 202
#define IDD_TEST_TABS 203
#define IDD_TEST_BARE 204

// Control ids, looked up with GetDlgItem, need only be unique within one dialog.
#define IDC_TEST_FIRST 1101
#define IDC_TEST_SECOND 1102
#define IDC_TEST_TAB 1073
#define IDC_TEST_CHECK 1201
#define IDC_TEST_THREE_STATE 1202
