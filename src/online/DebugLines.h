#pragma once

// The account's and the cloud save's debug lines, written exactly so (short Polish words most of
// them), each in one place: the code logs these constants and the tests wait on them.
namespace online::DebugLines {

inline constexpr char kManagerMade[] = "wzium jajajaj";  // a manager was made, before the services' check
inline constexpr char kServicesReady[] = "oaoao";        // the services answered their check
inline constexpr char kReadAnswered[] = "lece";          // a read of the tree came back
inline constexpr char kReadFailed[] = "ełoł";            // ... and failed
inline constexpr char kNicknameTaken[] = "True";         // registration found the nickname taken
inline constexpr char kRegisterStarted[] = "start";
inline constexpr char kCleanedEmail[] = " to twoj email bez spacji";  // after the cleaned e-mail
inline constexpr char kRoomsSent[] = "jest czu nie ";                 // after the rooms' record
inline constexpr char kRoomsLoaded[] = "zaladowane";                  // the rooms from the record were taken in
inline constexpr char kVersionAsked[] = "mam go startuje";
inline constexpr char kVersionRead[] = "mam go";

}  // namespace online::DebugLines
