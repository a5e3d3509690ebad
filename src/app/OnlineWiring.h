#pragma once

// Joins the online layer to the scenes that call into it: the home scene gets the account
// button, the forms, the cloud save and the settings panel's sign-out; the rooms, the wardrobe,
// the level-up draw and the minigames' run manager get their cloud seams. Call after InstallHomeContent, and
// InstallOnlineSeams on every fresh engine (the seams are class-wide state).
void InstallOnlineHome();
void InstallOnlineSeams();
