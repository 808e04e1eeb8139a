#pragma once
// Where the conversation's send goes once the words are accepted: the model
// turn, or an intent carried out at once by the assistant's tools. The agent
// loop plays it over the assistant's reach, which is made after the
// conversation; the root hands it over once it exists. Main thread only.

#include "QiroCore/Foundation/CancelToken.h"

#include <QtGlobal>

namespace qiro {

class TalkIntent;
struct OwnerRequest;
struct TalkTurnInputs;

class TalkTurnRunner {
public:
    virtual ~TalkTurnRunner() = default;

    // Starts the model turn over `inputs` (their reach set by the runner).
    virtual void startTurn(TalkTurnInputs inputs, CancelToken cancel, quint64 generation) = 0;
    // Runs an intent through the assistant's tools; throws as they do.
    virtual void runActionIntent(const TalkIntent& intent, const OwnerRequest& owner) = 0;
};

}  // namespace qiro
