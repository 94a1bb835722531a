import { categoryStyle, communityCountText } from './category-styles';

describe('category styles', () => {
  it.each([
    ['Technology', '#5865f2', 'linear-gradient(135deg, #667eea, #764ba2)'],
    ['fitness', '#4facfe', 'linear-gradient(135deg, #4facfe, #00f2fe)'],
    ['Fitness & Health', '#4facfe', 'linear-gradient(135deg, #4facfe, #00f2fe)'],
    ['Business', '#ed8936', 'linear-gradient(135deg, #f6ad55, #ed8936)'],
    ['Astronomy', '#a0aec0', 'linear-gradient(135deg, #a0aec0, #718096)'],
    ['', '#a0aec0', 'linear-gradient(135deg, #a0aec0, #718096)'],
  ])('%j is drawn in %s', (name, accent, gradient) => {
    expect(categoryStyle(name)).toMatchObject({ accent, gradient });
  });

  it('draws a category outside the table with the globe', () => {
    expect(categoryStyle('Astronomy').icon).toBe(categoryStyle('Other').icon);
    expect(categoryStyle('Astronomy').icon).not.toBe(categoryStyle('Gaming').icon);
  });

  it.each([
    [0, '0 communities'],
    [1, '1 community'],
    [2, '2 communities'],
  ])('%i reads %s', (count, text) => {
    expect(communityCountText(count)).toBe(text);
  });
});
