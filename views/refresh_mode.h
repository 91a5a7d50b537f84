// How the views take a refresh. Normally a view keeps what it shows and
// applies only what differs: a check box whose state is unchanged is not
// set again, a district whose colours are unchanged is not repainted, an
// unchanged title is not set again, and the info button repaints only when
// its picture would differ.
//
// For diagnosis and measurement the setting `refresh_push_all=1` (read when
// the setup window opens) makes every refresh push everything again: the
// refresh first tells each open view to forget what it shows
// (ViewWindow::ForgetShown), so every box, every district, every title and
// the info button is set again, whether anything changed or not. The
// windows then show exactly the same; only the work differs.
//
// Window thread only.
#pragma once

void SetViewsPushEverything(bool pushEverything);
bool ViewsPushEverything();
