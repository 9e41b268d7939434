// The server verbs as user verbs call them: vocab texts imported into a real vocab and run by the
// interpreter, with the result and the error nouns kept in nouns (the server side of an anonymous
// login for scripted servers is in tests/runtime/net/scripted_server.h).
#pragma once

#include <string>
#include <vector>

#include "core/base/runtime_error.h"
#include "core/records/vdf_engine.h"
#include "core/values/standard_cells.h"
#include "runtime/interp/verb_interpreter.h"
#include "runtime/net/server_link.h"
#include "tests/runtime/net/net_fixture.h"
#include "tests/runtime/net/scripted_server.h"
#include "tests/tools/vocabtext/vocab_text_fixture.h"

namespace nettest {

inline Lines Plus(Lines lines, const Lines& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

} // namespace nettest

// The verbs as user verbs call them: vocab texts imported into a real vocab and run.
class ServerVerbTest : public VocabTextTest {
protected:
    void SetUp() override {
        VocabTextTest::SetUp();
        server_links_reset();
        savedStation_ = vdf_station();
        vdf_set_station(7);
        errors_.answer = [](int, ValueCell*) {};
        services_.RuntimeErrors(&errors_);
        runtimeServices_.ProgramVocab(nullptr);
        standard_nouns_reset();
        g_app_settings.writeNounsBack = 1;
    }
    void TearDown() override {
        CVerbInterpreter().Reset();
        standard_nouns_reset();
        vdf_set_station(savedStation_);
        server_links_reset();
        VocabTextTest::TearDown();
    }

    // A verb of one server statement that keeps the result in REPLY and the error nouns in ERRNUM
    // and ERRMSG.
    static std::string ServerVerb(const std::string& name, const char* verbWord, const std::string& header,
                                  const std::string& code, const std::string& data) {
        return VerbBlock(name, Line({verbWord, "\"" + header, code, "\"" + data, "REPLY"}) +
                                   Line({"COPY", "ERROR CODE", "ERRNUM"}) +
                                   Line({"COPY", "ERROR TEXT", "ERRMSG"}));
    }
    void Run(const std::string& name) { CVerbInterpreter().RunItemByName(AnsiText(name)); }
    NetRegistry registry_;
    ScopedNetWaits waits_{kTestWaits};
    ScriptedRuntimeErrorService errors_;
    DWORD savedStation_ = 0;
};
