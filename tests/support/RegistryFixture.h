// RegistryFixture: a test's own hive (made the default) and English texts, so that registry errors
// carry their localised descriptions.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/automation/AgentError.h"
#include "platform/hive/Hive.h"
#include "support/modStringRes.h"
#include "tests/platform/TempFolder.h"
#include "tests/testing/ErrorNumberOf.h"

namespace quillmet::testing {

class RegistryFixture : public ::testing::Test {
protected:
    RegistryFixture() : m_hive(Hive::Open(m_folder / "hive.db")), m_scoped(m_hive) {
        modStringRes::ResetTexts();
        modStringRes::InitTexts();
        int32_t english = 1033;
        modStringRes::SelectLanguage(english);
    }
    ~RegistryFixture() override { modStringRes::ResetTexts(); }

    Hive& HiveFile() { return *m_hive; }
    const TempFolder& Folder() const { return m_folder; }

    // Writes a value below the agent's root straight into the hive, as the host or an installer would.
    void Plant(const std::string& path, const std::string& name, const std::string& data) {
        Hive::KeyId key = m_hive->CreateKey(Hive::kRoot, "SOFTWARE\\Orvanta\\" + path);
        m_hive->SetValue(key, name, data);
    }

private:
    TempFolder m_folder;
    std::shared_ptr<Hive> m_hive;
    Hive::ScopedDefault m_scoped;
};

}  // namespace quillmet::testing
