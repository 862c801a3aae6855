// AgentBenchEnvironment: what a benchmark that starts agents needs once per process: a registry
// hive of its own in a temporary folder (removed at exit), English texts and the components the
// agent creates by class identifier.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "components/ComponentRegistration.h"
#include "platform/hive/Hive.h"
#include "support/modStringRes.h"

namespace quillmet::bench {

class AgentBenchEnvironment {
public:
    explicit AgentBenchEnvironment(const std::string& name)
        : m_folder(std::filesystem::temp_directory_path() /
                   ("quillmet-" + name + "-bench-" + std::to_string(::getpid()))),
          m_hive((std::filesystem::create_directories(m_folder), Hive::Open(m_folder / "hive.db"))),
          m_scoped(m_hive) {
        modStringRes::InitTexts();
        int32_t english = 1033;
        modStringRes::SelectLanguage(english);
        RegisterComponents();
    }
    ~AgentBenchEnvironment() {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

private:
    std::filesystem::path m_folder;
    std::shared_ptr<Hive> m_hive;
    Hive::ScopedDefault m_scoped;
};

}  // namespace quillmet::bench
