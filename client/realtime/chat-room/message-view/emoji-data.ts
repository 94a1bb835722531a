/** A heading of the emoji picker and its emoji, in the order shown. */
export interface EmojiCategory {
  readonly name: string;
  readonly emoji: readonly string[];
}

const list = (text: string): readonly string[] => text.split(' ');

/** The picker's emoji: the most used first, then by kind. */
export const EMOJI_CATEGORIES: readonly EmojiCategory[] = [
  { name: 'Most Used', emoji: list('👍 👎 ❤️ 😂 😮 😢 🎉 🔥 👏 🙏 💯 ✅') },
  {
    name: 'Smileys',
    emoji: list(
      '😀 😃 😄 😁 😆 😅 🤣 🙂 🙃 😉 😊 😇 🥰 😍 🤩 😘 😋 😛 😜 🤪 😝 🤑 🤗 🤭 🤫 🤔 🤐 🤨 😐 😑 😶 😏 😒 🙄 😬 😌 😔 😪 😴 😎',
    ),
  },
  {
    name: 'Gestures',
    emoji: list('👋 🤚 🖐️ ✋ 🖖 👌 🤌 🤏 ✌️ 🤞 🤟 🤘 🤙 👈 👉 👆 👇 ☝️ 👊 ✊ 🤛 🤜 🙌 👐 🤲 🤝 💪'),
  },
  {
    name: 'Hearts & Symbols',
    emoji: list('🧡 💛 💚 💙 💜 🖤 🤍 🤎 💔 ❣️ 💕 💞 💓 💗 💖 💘 💝 ⭐ 🌟 ✨ ⚡ 💥 💫 ❗ ❓ ❌ ⭕ ✔️ ➕ ➖ 💤 🎵'),
  },
  { name: 'Objects', emoji: list('💡 📌 📎 📝 📅 📊 📈 💻 📱 ⌚ 📷 🎥 🎧 🎮 🏆 🎁 📚 ✏️ 🔑 🔒 🚀') },
];
