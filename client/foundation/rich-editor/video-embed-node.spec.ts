import { embedAddress } from './video-embed-node';

const EMBED = 'https://www.youtube-nocookie.com/embed/dQw4w9WgXcQ';

describe('the video address', () => {
  it.each([
    ['https://www.youtube.com/watch?v=dQw4w9WgXcQ', EMBED],
    ['https://m.youtube.com/watch?feature=share&v=dQw4w9WgXcQ', EMBED],
    ['youtube.com/watch?v=dQw4w9WgXcQ&t=42', EMBED],
    ['https://youtu.be/dQw4w9WgXcQ?si=abc', EMBED],
    ['https://www.youtube.com/shorts/dQw4w9WgXcQ', EMBED],
    ['https://www.youtube.com/embed/dQw4w9WgXcQ', EMBED],
    [EMBED, EMBED],
    ['  https://youtu.be/dQw4w9WgXcQ  ', EMBED],
    ['https://www.youtube.com/watch?v=short', null],
    ['https://www.youtube.com/watch', null],
    ['https://evil.example/watch?v=dQw4w9WgXcQ', null],
    ['https://youtube.com.evil.example/embed/dQw4w9WgXcQ', null],
    ['javascript:alert(1)//youtu.be/dQw4w9WgXcQ', null],
    ['ftp://youtu.be/dQw4w9WgXcQ', null],
    ['', null],
  ])('embeds %j as %j', (value, address) => {
    expect(embedAddress(value)).toBe(address);
  });
});
