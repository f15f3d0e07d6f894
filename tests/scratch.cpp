#include "scratch.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <system_error>

const std::string line_break = crlf_host ? "\r\n" : "\n";

std::string slurp(const fs::path &p)
{
	std::ifstream f(p, std::ios::binary);
	std::ostringstream s;
	s << f.rdbuf();
	return s.str();
}

void write_file(const fs::path &p, const std::string &bytes)
{
	std::ofstream(p, std::ios::binary) << bytes;
}

Scratch::Scratch()
{
	auto *info = testing::UnitTest::GetInstance()->current_test_info();
	std::string name = info->name();
	std::replace(name.begin(), name.end(), '/', '-');
	// A space and letters outside ASCII, as in a user's own folder.
	std::string tail = name + " " + std::to_string(std::random_device()());
	root = fs::temp_directory_path() /
	       (u8"gen test José " + std::u8string(tail.begin(), tail.end()));
	fs::remove_all(root);
	fs::create_directories(root / "run");
	root = fs::canonical(root);
}

// Gives the owner back the rights to every folder under p that a test
// took away, however the test ended, so that all can be removed.
static void give_back_rights(const fs::path &p)
{
	std::error_code ec;
	if (!fs::is_directory(fs::symlink_status(p, ec)))
		return;
	fs::permissions(p, fs::perms::owner_all, fs::perm_options::add, ec);
	for (auto &entry : fs::directory_iterator(p, ec))
		give_back_rights(entry.path());
}

Scratch::~Scratch()
{
	give_back_rights(root);
	std::error_code ec;
	fs::remove_all(root, ec);
}

fs::path Scratch::dir() const
{
	return root / "run";
}

void Scratch::renew() const
{
	fs::remove_all(dir());
	fs::create_directories(dir());
}

std::string utf8(const fs::path &p)
{
	std::u8string s = p.u8string();
	return std::string(s.begin(), s.end());
}
