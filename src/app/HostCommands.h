#pragma once

namespace rb {

class Driver;
class Session;

// The driver's commands for the simulated host activity:
//   {"cmd":"host.calls"}   the host calls since the last "host.calls": method, args, result; and what the
//                          activity shows now ("showing", or null)
//   {"cmd":"host.message","object":"ADManager","method":"Video_CallBack","value":""}
//                          queues a message as the host would; it arrives at the start of the next frame
//   {"cmd":"host.policy","video":"complete","frames":30,"missing":["ShowStart"],"answers":{"SetPolicy":"-1"}}
//                          sets how the activity answers from then on (every field optional); answers
//                          with the whole policy
void addHostCommands(Driver& driver, Session& session);

}  // namespace rb
