import { Component, signal } from '@angular/core';
import { TestBed } from '@angular/core/testing';
import { AuthField } from './auth-field';

@Component({
  imports: [AuthField],
  template: `<app-auth-field
    label="PASSWORD"
    type="password"
    name="password"
    autocomplete="new-password"
    [(value)]="typed"
  />`,
})
class Form {
  readonly typed = signal('first');
}

async function render() {
  const fixture = TestBed.createComponent(Form);
  await fixture.whenStable();
  const element = fixture.nativeElement as HTMLElement;
  return { fixture, input: element.querySelector<HTMLInputElement>('input')!, label: element.querySelector('label')! };
}

describe('AuthField', () => {
  it('names the input by its label and gives the browser its type, name and autofill hint', async () => {
    const { input, label } = await render();
    expect(label.textContent?.trim()).toBe('PASSWORD');
    expect(label.contains(input)).toBe(true);
    expect(input.getAttribute('type')).toBe('password');
    expect(input.getAttribute('name')).toBe('password');
    expect(input.getAttribute('autocomplete')).toBe('new-password');
  });

  it('shows the bound text and hands back what is typed', async () => {
    const { fixture, input } = await render();
    expect(input.value).toBe('first');
    input.value = 'second';
    input.dispatchEvent(new Event('input'));
    expect(fixture.componentInstance.typed()).toBe('second');
    fixture.componentInstance.typed.set('third');
    await fixture.whenStable();
    expect(input.value).toBe('third');
  });
});
