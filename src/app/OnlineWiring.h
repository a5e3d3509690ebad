#pragma once

// Joins the online half of the home scene to the home scene's own panels: the forms and the
// update panel answer the back key, and the account button asks the settings panel's question
// before it signs out. Call after InstallHomeContent. The account itself is installed by
// online::InstallAccount, on every fresh engine.
void InstallOnlineHome();
